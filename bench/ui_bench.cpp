#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_data.h"
#include "game/GameComponents.h"
#include "game/progress/LevelArea.h"
#include "game/progress/LevelButton.h"
#include "game/progress/LevelManager.h"
#include "game/shop/CoinManager.h"
#include "platform/app/app.h"
#include "platform/input/screen.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/ui/ui_system.h"
#include "bench/bench_data.h"

namespace {

using namespace platform;

std::filesystem::path gameContent() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

// A headless world with 30 levels in the catalogue (12 done) and an area that holds all 30.
struct MenuWorld {
    explicit MenuWorld(const rebound_bench::DataDir& data) {
        AppOptions options;
        options.content = gameContent();
        options.dataDir = data.path();
        options.registerComponents = registerGameComponents;
        options.soundDevice = false;
        world = createWorld(options);

        LevelManager::_levels.clear();
        for (int i = 0; i < 30; ++i) {
            auto level = std::make_shared<Level>(i, "Classic_Level_1_" + std::to_string(i + 1),
                                                 i + 1, Enums::GameMode::Classic, i > 12);
            if (i < 12) level->Complete(1 + i % 3);
            LevelManager::_levels.push_back(level);
        }
        LevelManager::currentLevel = LevelManager::nextLevel = LevelManager::_levels[12];
        auto area = std::make_shared<LevelArea>();
        area->levelButtonPrefab = "LevelButton";
        area->backgroundImage = "menu/area_1";
        area->areaIndex = 1;
        area->levelsCount = 30;
        world->content().addAsset<LevelArea>("Classic_1", area);

        world->createObject("Coins").addComponent<Quarn::CoinManager>();
        world->frame(0);
        world->settings().setInt("Menu", 1);
    }
    ~MenuWorld() {
        world.reset();
        LevelManager::_levels.clear();
        LevelManager::currentLevel.reset();
        LevelManager::nextLevel.reset();
    }
    std::unique_ptr<World> world;
};

// The menu scene, from its load to its first headless frame, with all 30 levels in the
// level-select grid (the shop built too, but hidden by the level-select choice).
void menuLoad(benchmark::State& state) {
    const rebound_bench::DataDir data("rebound-ui-bench");
    MenuWorld menu(data);
    World& world = *menu.world;
    for (auto _ : state) {
        if (!world.scenes().loadSceneNow(1)) state.SkipWithError("the menu did not load");
        world.frame(1.0f / 60);
    }
    if (world.findComponents<LevelButton>().size() != 30)
        state.SkipWithError("the level-select grid does not hold the 30 levels");
}
BENCHMARK(menuLoad)->Name("ui/menu_load")->Unit(benchmark::kMillisecond);

// A frame of the level-select grid at rest as the window runs it: the world's frame (the scroll
// view ticks), the draw list, and a hit test for a pointer over it. With 1, every one of them
// finds the layout changed and lays the whole UI out again, as each did before the layout was
// kept.
void levelGridFrame(benchmark::State& state) {
    const rebound_bench::DataDir data("rebound-ui-bench");
    MenuWorld menu(data);
    World& world = *menu.world;
    if (!world.scenes().loadSceneNow(1)) state.SkipWithError("the menu did not load");
    for (int i = 0; i < 10; ++i) world.frame(1.0f / 60);  // scrolled to the top, settled
    UiSystem& ui = UiSystem::of(world);
    const bool relayout = state.range(0) != 0;
    const Vec2 middle{world.screen().width * 0.5f, world.screen().height * 0.5f};
    std::size_t drawn = 0;
    for (auto _ : state) {
        if (relayout) ui.invalidate();
        world.frame(1.0f / 60);
        if (relayout) ui.invalidate();
        drawn = ui.drawList().size();
        if (relayout) ui.invalidate();
        benchmark::DoNotOptimize(ui.raycast(middle));
    }
    if (drawn < 100) state.SkipWithError("the level grid is not drawn");
    state.counters["drawn"] = static_cast<double>(drawn);
}
BENCHMARK(levelGridFrame)->Name("ui/level_grid_frame")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
