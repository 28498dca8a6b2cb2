// libFuzzer target for the save file reader. Any input must decode or be refused without a fault,
// and whatever decodes must write back as a stream that decodes again and writes back the same.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/storage/nrbf.h"

namespace {

[[noreturn]] void broken(const char* what, const std::string& why) {
    std::fprintf(stderr, "nrbf round trip: %s: %s\n", what, why.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::nrbf;
    const auto graph = read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!graph) return 0;
    const auto bytes = write(*graph);
    if (!bytes) broken("a decoded graph does not write", bytes.error());
    const auto again = read(*bytes);
    if (!again) broken("the written stream does not read", again.error());
    const auto rewritten = write(*again);
    if (!rewritten) broken("the re-read graph does not write", rewritten.error());
    if (*rewritten != *bytes) broken("writing the re-read graph", "gives other bytes");
    return 0;
}
