// The cost of opening the busiest shipped level: reading and checking its scene file, and the
// switch that builds its objects and wakes them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "bench/bench_data.h"
#include "game/GameComponents.h"
#include "platform/app/app.h"
#include "platform/scene/content.h"
#include "platform/scene/object_desc.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace {

using namespace platform;

using rebound_bench::kBusiestLevel;

void parseBusiestLevel(benchmark::State& state) {
    const rebound_bench::DataDir data("rebound-load-bench");
    auto world = rebound_bench::startedGame(data);
    const int index = world ? world->content().buildIndexOf(kBusiestLevel) : -1;
    if (index < 0) return state.SkipWithError("the level does not load");
    for (auto _ : state) benchmark::DoNotOptimize(world->content().loadScene(index));
}
BENCHMARK(parseBusiestLevel)->Name("load/parse_busiest_level")->Unit(benchmark::kMillisecond);

// The level opened again over itself: the old objects go, the new ones are built and woken.
void switchToBusiestLevel(benchmark::State& state) {
    const rebound_bench::DataDir data("rebound-load-bench");
    auto world = rebound_bench::startedGame(data);
    const int index = world ? world->content().buildIndexOf(kBusiestLevel) : -1;
    if (index < 0) return state.SkipWithError("the level does not load");
    for (auto _ : state)
        if (!world->scenes().loadSceneNow(index))
            return state.SkipWithError("the level does not load");
}
BENCHMARK(switchToBusiestLevel)
    ->Name("load/switch_to_busiest_level")
    ->Unit(benchmark::kMillisecond);

// A background load as the game makes one at a win: the file is read on a worker while play goes
// on; timed is the activation frame, the main thread's share.
void backgroundSwitchToBusiestLevel(benchmark::State& state) {
    const rebound_bench::DataDir data("rebound-load-bench");
    auto world = rebound_bench::startedGame(data);
    const int index = world ? world->content().buildIndexOf(kBusiestLevel) : -1;
    if (index < 0) return state.SkipWithError("the level does not load");
    for (auto _ : state) {
        state.PauseTiming();
        world->scenes().loadSceneAsync(index);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the worker reads it
        state.ResumeTiming();
        world->frame(1.0f / 60);
    }
}
BENCHMARK(backgroundSwitchToBusiestLevel)
    ->Name("load/background_switch_to_busiest_level")
    ->Unit(benchmark::kMillisecond);

}  // namespace
