#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameComponents.h"
#include "game/GameState.h"
#include "game/progress/LevelManager.h"
#include "game/shop/CoinManager.h"
#include "platform/app/app.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "progress_fixture.h"

namespace rebound_test {

// The game's real menu scene in a headless world, over a catalogue built in code. A coin wallet
// is live before the menu opens, as the start-up scene leaves one in the game.
class MenuWorld {
public:
    // The game's state starts afresh; a test may then build the catalogue before it opens.
    explicit MenuWorld(const std::string& name) : data_(name) { resetGameState(); }

    // `count` catalogue entries, 8 an area: Classic_Level_1_1 .. _1_8, then Classic_Level_2_1 and
    // on; `finished` of them completed with `stars` each, the next one open and the rest locked.
    static void catalogue(int count, int finished = 0, int stars = 0) {
        LevelManager::_levels.clear();
        for (int i = 0; i < count; ++i) {
            const std::string name =
                "Classic_Level_" + std::to_string(i / 8 + 1) + "_" + std::to_string(i % 8 + 1);
            auto level =
                std::make_shared<Level>(i, name, i + 1, Enums::GameMode::Classic, i > finished);
            if (i < finished) level->Complete(stars);
            LevelManager::_levels.push_back(level);
        }
        LevelManager::currentLevel = LevelManager::nextLevel = LevelManager::_levels.front();
    }

    // Starts the world (settings already hold what the run needs) and opens the menu on the panel
    // that `menuKey` chooses.
    void open(int menuKey, std::optional<int> coins = 0) {
        platform::AppOptions options;
        options.content = REBOUND_CONTENT_DIR;
        options.dataDir = data_.path();
        options.registerComponents = registerGameComponents;
        options.soundDevice = false;
        world_.reset();  // one world at a time
        world_ = platform::createWorld(options);  // rereads the settings file
        world_->settings().setInt("Menu", menuKey);
        if (coins) world_->settings().setInt(Quarn::CoinManager::PPK_COINS, *coins);
        world_->createObject("Coins").addComponent<Quarn::CoinManager>();
        world_->frame(0);
        ASSERT_TRUE(world_->scenes().loadSceneNow(1));
        frame();
    }
    // Drops the world and reads the settings file again, as a restart of the game does.
    void restart(int menuKey) {
        world_->settings().save();  // as the frame loop does at the end of every frame
        world_.reset();
        open(menuKey, std::nullopt);
    }
    void frame() { world_->frame(1.0f / 60); }

    platform::World& world() { return *world_; }
    // The menu object at `path` (from a top-level object), or null.
    platform::Object* find(std::string_view path) {
        const auto slash = path.find('/');
        const std::string_view top = path.substr(0, slash);
        for (const auto& root : world_->activeScene().roots()) {
            if (root->name() != top) continue;
            return slash == std::string_view::npos ? root.get()
                                                   : root->find(path.substr(slash + 1));
        }
        return nullptr;
    }
    template <class T>
    T& get(std::string_view path) {
        platform::Object* o = find(path);
        if (!o) throw std::runtime_error("no menu object " + std::string(path));
        T* c = o->getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }
    int coins() { return Quarn::CoinManager::Instance->Coins(); }

private:
    DataFolder data_;
    std::unique_ptr<platform::World> world_;
};

}  // namespace rebound_test
