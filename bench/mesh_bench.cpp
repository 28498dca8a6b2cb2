/*
 * Times readObj on OBJ text held in memory, so no disk access enters the figure. gridObj builds
 * the text once, before the timed loop; each pass parses that same string, whose length gives the
 * bytes per second.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/mesh_file.h"

namespace {

using namespace platform;

// A smooth, textured grid of quads as a modelling tool writes it: about 50 MB of text.
std::string gridObj(int side) {
    std::string text;
    for (int z = 0; z <= side; ++z)
        for (int x = 0; x <= side; ++x) {
            text +=
                "v " + std::to_string(x * 0.01f) + " 0.000000 " + std::to_string(z * 0.01f) + "\n";
            text += "vt " + std::to_string(x / float(side)) + " " +
                    std::to_string(z / float(side)) + "\n";
        }
    text += "vn 0.000000 1.000000 0.000000\n";
    // OBJ indices start at 1 and run row by row: with side 600, corner (0, 1) is 1 * 601 + 0 + 1 =
    // 602. Each v line has its vt line, so one index serves both.
    const auto at = [side](int x, int z) { return std::to_string(z * (side + 1) + x + 1); };
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            text += "f";
            for (const auto& i : {at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1)})
                text += " " + i + "/" + i + "/1";
            text += "\n";
        }
    return text;
}

void readObj50MB(benchmark::State& state) {
    const std::string text = gridObj(600);
    for (auto _ : state) {
        std::string error;
        auto mesh = readObj(text, error);
        if (!mesh) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.counters["megabytes"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(readObj50MB)->Name("render/obj_read")->Unit(benchmark::kMillisecond);

}  // namespace
