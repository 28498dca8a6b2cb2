// Writes the save reader's fuzz seeds: every stream layout the format tests build, one file each,
// named by its place and its layout ("3-strings-by-reference").
//   nrbf-seeds fuzz/corpus/nrbf          writes them
//   nrbf-seeds --check fuzz/corpus/nrbf  exits 1 when a file is missing or differs
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "tests/platform/nrbf_golden.h"

namespace {

std::string fileName(int index, std::string name) {
    for (char& c : name)
        if (c == ' ') c = '-';
    return std::to_string(index) + "-" + name;
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: nrbf-seeds [--check] DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[argc - 1];
    int index = 0, failures = 0;
    for (const auto& seed : platform::nrbf::golden::seedStreams()) {
        const std::filesystem::path file = dir / fileName(index++, seed.name);
        if (!check) {
            std::ofstream out(file, std::ios::binary);
            if (out << seed.bytes) continue;
            std::fprintf(stderr, "nrbf-seeds: cannot write %s\n", file.string().c_str());
            ++failures;
        } else if (!std::filesystem::exists(file) || contents(file) != seed.bytes) {
            std::fprintf(stderr, "nrbf-seeds: %s is not the stream the tests build\n",
                         file.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
