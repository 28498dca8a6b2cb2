/*
 * Loads one scene, plays a given number of frames without a display, and prints the scene that is
 * active afterwards, the frame count, the game time and the captured log. Without a scene name it
 * starts at build index 0.
 */
#include <iostream>

#include "game/GameState.h"
#include "platform/app/headless_runner.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "tools/sim/cli.h"

namespace sim {

// Runs a scene for a number of frames and prints what the development log said.
int step(const platform::AppOptions& options, const Args& args) {
    if (args.empty()) return fail("step needs a number of frames");
    const auto frames = parseNumber<int>(args[0]);
    if (!frames || *frames < 0) return fail("bad number of frames: " + std::string(args[0]));
    std::string sceneName;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // When --scene comes last, without a name, it falls through to the error for an unknown
        // option.
        if (args[i] == "--scene" && i + 1 < args.size())
            sceneName = args[++i];
        else
            return fail("unknown option: " + std::string(args[i]));
    }

    // Started before the world is created, so messages from setting up and loading are printed
    // along with those from the frames.
    platform::log::Capture capture;
    resetGameState();
    auto world = platform::createWorld(options);
    const int index = sceneName.empty() ? 0 : world->content().buildIndexOf(sceneName);
    if (index < 0) return fail("no scene \"" + sceneName + "\" in the build list");
    if (!world->scenes().loadSceneNow(index)) return fail("the scene does not load");
    platform::HeadlessRunner runner(*world);
    runner.run(*frames);

    // The active scene is read after the run, so it can differ from the one asked for if the game
    // changed scenes.
    std::cout << "scene " << world->scenes().activeSceneName() << "\n"
              << "frames " << world->time().frameCount << "\n"
              << "game_time " << platform::toString(world->time().now()) << "\n"
              << "log\n";
    for (const auto& line : capture.lines()) std::cout << "  " << line << "\n";
    return 0;
}

}  // namespace sim
