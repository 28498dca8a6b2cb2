// The cost of one headless frame of play: the busiest shipped level while a shield is in flight,
// and a level crowded with idle enemies.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_data.h"
#include "game/GameComponents.h"
#include "game/play/Shield.h"
#include "game/progress/OpenLevel.h"
#include "platform/app/app.h"
#include "platform/app/headless_runner.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "tools/sim/throw_driver.h"

namespace {

using namespace platform;

// A throw on the busiest level that sets off its bombs.
constexpr float kThrowAngle = -49;
// The sample levels' busiest, with the throw that ricochets off many of its walls before it comes
// back: the level the frame was first measured on.
constexpr const char* kSamplesBusiestLevel = "Classic_Level_1_6";
constexpr float kSamplesThrowAngle = 45;
constexpr int kFramesPerThrow = 60;

std::unique_ptr<World> startedIn(const char* level, const rebound_bench::DataDir& data,
                                 const char* content = REBOUND_CONTENT_DIR) {
    auto world = rebound_bench::startedGame(data, content);
    if (!world || !openLevel(*world, level)) return nullptr;
    return world;
}

bool shieldInFlight(World& world) {
    for (Shield* shield : world.findComponents<Shield>())
        if (shield->_curLifeTime > 0) return true;
    return false;
}

// One timed frame, kept out of line so that a profiler can collect the timed frames alone
// (valgrind --tool=callgrind --toggle-collect='*playFrame*').
[[gnu::noinline]] void playFrame(sim::ThrowDriver& throws, HeadlessRunner& runner) {
    throws.beforeFrame();
    runner.step();
}

// One frame of the level with its shield in flight; every second of flight the level is opened
// again and the same throw made, outside the timing.
void levelFrame(benchmark::State& state, const char* content, const char* level, float angle) {
    const rebound_bench::DataDir data("rebound-level-frame");
    std::unique_ptr<World> world;
    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<sim::ThrowDriver> throws;
    int framesLeft = 0;
    auto rethrow = [&] {
        throws.reset();
        runner.reset();
        world.reset();
        world = startedIn(level, data, content);
        if (!world) return false;
        runner = std::make_unique<HeadlessRunner>(*world, sim::kFrame);
        throws = std::make_unique<sim::ThrowDriver>(*world, *runner);
        for (int i = 0; i < 600 && !shieldInFlight(*world); ++i) {
            throws->beforeFrame();
            if (throws->made().empty()) throws->tryThrow(angle);
            runner->step();
        }
        framesLeft = kFramesPerThrow;
        return shieldInFlight(*world);
    };
    for (auto _ : state) {
        if (framesLeft == 0) {
            state.PauseTiming();
            const bool thrown = rethrow();
            state.ResumeTiming();
            if (!thrown) {
                state.SkipWithError("the throw does not leave");
                return;
            }
        }
        playFrame(*throws, *runner);
        --framesLeft;
    }
    throws.reset();
    runner.reset();
    world.reset();
}
BENCHMARK_CAPTURE(levelFrame, shipped, REBOUND_CONTENT_DIR, rebound_bench::kBusiestLevel,
                  kThrowAngle)
    ->Name("sim/level_frame")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(levelFrame, samples, REBOUND_SAMPLES_DIR, kSamplesBusiestLevel,
                  kSamplesThrowAngle)
    ->Name("sim/level_frame_samples")
    ->Unit(benchmark::kMicrosecond);

// One frame of a level with `range(0)` enemies standing idle in a grid beside it.
void idleEnemies(benchmark::State& state) {
    const rebound_bench::DataDir data("rebound-idle-enemies");
    auto world = startedIn("Classic_Level_1_1", data);
    const auto enemy = world ? world->content().findTemplate("Enemy") : nullptr;
    if (!enemy) {
        state.SkipWithError("the level or the enemy does not load");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        world->instantiate(*enemy, Vec3{40.0f + 2.0f * (i % 20), 0, 2.0f * (i / 20)},
                           Quat{});
    HeadlessRunner runner(*world, sim::kFrame);
    for (int i = 0; i < 60; ++i) runner.step();  // past their first frames
    for (auto _ : state) runner.step();
    state.counters["enemies"] = count;
}
BENCHMARK(idleEnemies)
    ->Name("sim/idle_200_enemies")
    ->Arg(50)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
