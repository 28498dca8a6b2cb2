#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "game/GameState.h"
#include "platform/app/app.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace rebound_test {

// A world over a fixture content folder with the game's components registered.
inline std::shared_ptr<platform::Content> gameContent(const std::string& folder) {
    auto content =
        std::make_shared<platform::Content>(std::string(REBOUND_TEST_FIXTURES) + "/" + folder);
    registerGameComponents(content->components());
    return content;
}

// The game's own content folder, read as the game reads it: every component type registered.
inline std::shared_ptr<platform::Content> shippedContent() {
    platform::AppOptions options;
    options.content = REBOUND_CONTENT_DIR;
    options.registerComponents = registerGameComponents;
    return platform::loadContent(options);
}

// The game over its shipped content, headless and silent, with its data in `dataDir`.
inline std::unique_ptr<platform::World> shippedWorld(const std::filesystem::path& dataDir) {
    platform::AppOptions options;
    options.content = REBOUND_CONTENT_DIR;
    options.dataDir = dataDir;
    options.registerComponents = registerGameComponents;
    options.soundDevice = false;
    resetGameState();
    return platform::createWorld(options);
}

// Runs frames of real duration `dt` until `seconds` of real time have passed.
inline void runFor(platform::World& world, float seconds, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) world.frame(dt);
}

}  // namespace rebound_test
