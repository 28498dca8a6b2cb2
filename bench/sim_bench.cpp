// Whole-game simulation speed: a level played headless, measured in game seconds per real
// second (the "x_realtime" counter).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/bench_data.h"
#include "game/GameComponents.h"
#include "game/objects/Bomb.h"
#include "game/objects/DamageableProjectale.h"
#include "game/play/GameManager.h"
#include "game/progress/OpenLevel.h"
#include "platform/app/app.h"
#include "platform/app/headless_runner.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace {

constexpr float kGameSeconds = 10;

const std::filesystem::path& objectFixtures() {
    static const std::filesystem::path folder =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/fixtures/objects";
    return folder;
}

// Four bombs in a chain: the first is set off by hand, the rest by each other's blasts, which
// kill three enemies (ragdolls) and throw forty debris pieces that then settle.
void BM_BombChain(benchmark::State& state) {
    const rebound_bench::DataDir data("rebound-sim-bench");
    platform::AppOptions options;
    options.content = objectFixtures();
    options.dataDir = data.path();
    options.registerComponents = registerGameComponents;
    double gameSeconds = 0;
    int ragdolls = 0;
    std::size_t debris = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = platform::createWorld(options);
        if (!world->scenes().loadSceneNow(0) || !openLevel(*world, "ChainBench")) {
            state.SkipWithError("the bench scene does not load");
            return;
        }
        platform::HeadlessRunner runner(*world);
        runner.step();
        world->findComponents<Bomb>().front()->Activate();
        state.ResumeTiming();
        while (world->time().now() < kGameSeconds) runner.step();
        state.PauseTiming();
        gameSeconds += world->time().now();
        ragdolls = 3 - (GameManager::current ? GameManager::current->EnemyCount() : 3);
        debris = world->findComponents<DamageableProjectale>().size();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["ragdolls"] = ragdolls;
    state.counters["debris"] = static_cast<double>(debris);
}
BENCHMARK(BM_BombChain)->Name("sim/bomb_chain")->Unit(benchmark::kMillisecond);

}  // namespace
