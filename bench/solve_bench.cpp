// The level solver's speed: throws simulated per second on one core for a one-throw sweep of the
// first level, 1° apart, each throw played from a fresh level load as rebound-sim play plays it.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/GameComponents.h"
#include "tools/sim/trials.h"

namespace {

void BM_SolveLevel1(benchmark::State& state) {
    platform::AppOptions options;
    options.content = REBOUND_CONTENT_DIR;
    options.registerComponents = registerGameComponents;
    sim::TrialRunner trials(options, 1);
    std::vector<replay::Replay> sweep;
    for (int angle = -180; angle < 180; ++angle) {
        replay::Replay plan;
        plan.level = "Classic_Level_1_1";
        plan.seed = options.seed;
        plan.throws.push_back({static_cast<float>(angle), std::nullopt});
        sweep.push_back(std::move(plan));
    }
    double thrown = 0, gameSeconds = 0;
    for (auto _ : state) {
        for (const auto& result : trials.run(sweep)) {
            thrown += result.made;
            gameSeconds += result.gameTime;
        }
    }
    state.counters["throws_per_second"] = benchmark::Counter(thrown, benchmark::Counter::kIsRate);
    state.counters["game_seconds_per_throw"] = gameSeconds / thrown;
}
BENCHMARK(BM_SolveLevel1)->Name("solve/level_1_1")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
