#pragma once

#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "platform/app/app.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/storage.h"
#include "tests/scratch_dir.h"

namespace rebound_bench {

// A data folder of its own for a benchmark's game. Saves land on a writer thread, so the folder
// waits for them before it goes: a write never finds its folder removed.
class DataDir : public rebound_test::ScratchDir {
public:
    explicit DataDir(const std::string& label) : ScratchDir(label) {}
    ~DataDir() { platform::storage::finishWrites(); }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
};

// The shipped level with the most objects: four bombs, two panes, a crate and three enemies.
inline constexpr const char* kBusiestLevel = "Classic_Level_5_8";

// The shipped game (or the game on another content folder), silent, on its own data folder, with
// its start-up scene loaded; null when that scene does not load.
inline std::unique_ptr<platform::World> startedGame(const DataDir& data,
                                                    const char* content = REBOUND_CONTENT_DIR) {
    platform::AppOptions options;
    options.content = content;
    options.dataDir = data.path();
    options.registerComponents = registerGameComponents;
    options.soundDevice = false;
    auto world = platform::createWorld(options);
    if (!world->scenes().loadSceneNow(0)) return nullptr;
    return world;
}

}  // namespace rebound_bench
