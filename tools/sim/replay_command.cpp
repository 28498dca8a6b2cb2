/*
 * Plays a recorded run again, once or several times, and tells whether it came out the same. Two
 * comparisons are made: `matches` sets the first run against the outcome and game time in the
 * file, and `repeats_agree` sets the later runs against the first. Both demand exact equality,
 * with no tolerance for drift in the simulation.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "game/GameState.h"
#include "tools/replay/replay_file.h"
#include "tools/sim/cli.h"
#include "tools/sim/play_run.h"

namespace sim {

namespace {

// A file that cannot be opened reads as an empty string.
std::string contentsOf(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int replay(const platform::AppOptions& appOptions, const Args& args) {
    std::string file, traceFile;
    bool json = false;
    int repeat = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--trace") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return fail("--trace needs a file name");
            traceFile = args[++i];
        } else if (args[i] == "--repeat") {
            // A missing count and one that is not a number both leave `n` empty and get the same
            // message as 0.
            const auto n = i + 1 < args.size() ? parseNumber<int>(args[++i]) : std::nullopt;
            if (!n || *n < 1) return fail("--repeat needs a count of 1 or more");
            repeat = *n;
        } else if (file.empty() && !args[i].starts_with("--")) {
            file = args[i];
        } else {
            return fail("unknown option: " + std::string(args[i]));
        }
    }
    if (file.empty()) return fail("replay needs a FILE");
    std::string error;
    const auto recorded = replay::read(file, error);
    if (!recorded) return failFile(error);

    platform::AppOptions options = appOptions;
    // The recording's seed replaces the one from the command line, since playPlan() needs a world
    // made with the plan's seed.
    options.seed = recorded->seed;
    std::optional<nlohmann::json> first;
    std::string firstTrace;
    bool agree = true;
    // Each repeat is a new world in this same process: what one play left behind must not
    // change the next.
    for (int run = 0; run < repeat; ++run) {
        resetGameState();
        auto world = platform::createWorld(options);
        auto report = playPlan(*world, *recorded, error, traceFile);
        if (!report) return fail(error);
        world.reset();
        // Read now because the next run writes to the same file and replaces its contents.
        const std::string trace = traceFile.empty() ? "" : contentsOf(traceFile);
        if (!first) {
            first = std::move(report);
            firstTrace = trace;
            continue;
        }
        // With --repeat 3, runs 2 and 3 are each compared with run 1, and one difference keeps
        // `agree` false from then on. Without --trace both trace texts are empty and compare
        // equal.
        agree = agree && (*report)["outcome"] == (*first)["outcome"] &&
                (*report)["game_time"] == (*first)["game_time"] &&
                (*report)["throws"] == (*first)["throws"] && trace == firstTrace;
    }
    nlohmann::json& report = *first;
    // A recording without an outcome or a game time gives false, not an error. `first` is set by
    // now, as `repeat` is at least 1.
    report["matches"] = !recorded->outcome.empty() && recorded->gameTime &&
                        report["outcome"] == recorded->outcome &&
                        report["game_time"].get<double>() == *recorded->gameTime;
    if (repeat > 1) report["repeats_agree"] = agree;
    printPlayReport(report, json);
    return 0;
}

}  // namespace sim
