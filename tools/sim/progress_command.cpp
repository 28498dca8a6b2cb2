/*
 * Loads the start-up scene in a fresh world and reports the level catalogue this leaves in
 * LevelManager's static members. One JSON object is built first: --json dumps it on a single line,
 * and the text form reads most of its values back from it. The log capture opens before the scene
 * loads, so that the report can include what loading logged.
 */
#include <iostream>
#include <nlohmann/json.hpp>

#include "game/GameState.h"
#include "game/progress/LevelManager.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "tools/sim/cli.h"

namespace sim {

// Prints the catalogue as the game builds it at start-up from the build list and the save file.
int progress(const platform::AppOptions& options, const Args& args) {
    // Accepts either no argument or --json alone; everything else is refused before a world is
    // made.
    const bool json = args.size() == 1 && args[0] == "--json";
    if (!args.empty() && !json) return fail("unknown option: " + std::string(args[0]));
    platform::log::Capture capture;
    // The catalogue is static, so entries from an earlier world have to go before this one loads.
    resetGameState();
    auto world = platform::createWorld(options);
    if (!world->scenes().loadSceneNow(0)) return fail("the start-up scene does not load");

    nlohmann::json levels = nlohmann::json::array();
    for (const auto& level : LevelManager::Levels())
        levels.push_back({{"name", level->levelName},
                          {"number", level->levelNumber},
                          {"locked", level->locked},
                          {"completed", level->completed},
                          {"stars", level->result}});
    // May be null when there is no level to resume: the JSON then holds null and the text says
    // "none".
    const auto& resume = LevelManager::currentLevel;
    const nlohmann::json report{{"levels", levels},
                                {"levelCount", LevelManager::levelCount},
                                {"levelCompleted", LevelManager::levelCompleted},
                                {"levelLoop", LevelManager::levelLoop},
                                {"resume", resume ? nlohmann::json(resume->levelName) : nullptr},
                                {"log", capture.lines()}};
    if (json) {
        std::cout << report.dump() << "\n";
        return 0;
    }
    // The name goes through get<std::string>() because streaming a JSON string directly would
    // print its quotes. The numbers stream as they are.
    for (const auto& level : levels)
        std::cout << level["number"] << " " << level["name"].get<std::string>()
                  << (level["locked"].get<bool>() ? " locked" : " open")
                  << (level["completed"].get<bool>() ? " completed" : "") << " stars "
                  << level["stars"] << "\n";
    std::cout << "levelCount " << report["levelCount"] << "\nlevelCompleted "
              << report["levelCompleted"] << "\nlevelLoop " << report["levelLoop"] << "\nresume "
              << (resume ? resume->levelName : "none") << "\nlog\n";
    for (const auto& line : capture.lines()) std::cout << "  " << line << "\n";
    return 0;
}

}  // namespace sim
