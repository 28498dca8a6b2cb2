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
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "bench/bench_data.h"

namespace {

using namespace platform;

std::filesystem::path gameContent() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

// The menu scene, from its load to its first headless frame, with 30 levels in the catalogue and
// all 30 in the level-select grid (the shop built too, but hidden by the level-select choice).
void menuLoad(benchmark::State& state) {
    const rebound_bench::DataDir data("rebound-ui-bench");
    AppOptions options;
    options.content = gameContent();
    options.dataDir = data.path();
    options.registerComponents = registerGameComponents;
    options.soundDevice = false;
    auto world = createWorld(options);

    LevelManager::_levels.clear();
    for (int i = 0; i < 30; ++i) {
        auto level = std::make_shared<Level>(i, "Classic_Level_1_" + std::to_string(i + 1), i + 1,
                                             Enums::GameMode::Classic, i > 12);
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
    settings().setInt("Menu", 1);
    for (auto _ : state) {
        if (!world->scenes().loadSceneNow(1)) state.SkipWithError("the menu did not load");
        world->frame(1.0f / 60);
    }
    if (world->findComponents<LevelButton>().size() != 30)
        state.SkipWithError("the level-select grid does not hold the 30 levels");
    world.reset();
    LevelManager::_levels.clear();
    LevelManager::currentLevel.reset();
    LevelManager::nextLevel.reset();
}
BENCHMARK(menuLoad)->Name("ui/menu_load")->Unit(benchmark::kMillisecond);

}  // namespace
