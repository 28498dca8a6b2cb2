/*
 * Plays one plan given on the command line and prints what came of it. parse() builds the plan
 * from the arguments, play() adds the seed, makes a world and hands both to playPlan(), and the
 * JSON report that returns feeds the optional recording as well as the printout. Failures travel
 * up as an empty optional with the text in `error`, and play() turns them into its exit value.
 * printPlayReport() also serves the replay command.
 */
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "game/GameState.h"
#include "platform/core/format.h"
#include "tools/replay/replay_file.h"
#include "tools/sim/cli.h"
#include "tools/sim/play_run.h"

namespace sim {

namespace {

using Json = nlohmann::json;

// An empty file name means that no trace or no recording is wanted.
struct PlayOptions {
    replay::Replay plan;
    std::string traceFile;
    std::string recordFile;
    bool json = false;
};

// The first word without leading dashes is the level, and a second one is refused as unknown.
// Repeated --throw options add up in the order given, while for the other options that take a
// value the last one wins.
std::optional<PlayOptions> parse(const Args& args, std::string& error) {
    PlayOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Moves `i` on to the value, so the loop does not read it again as an option. At the end
        // of the arguments it leaves `i` alone and returns nothing. The next word is taken as it
        // is, even when it starts with dashes.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (args[i] == "--json") {
            o.json = true;
        } else if (args[i] == "--throw") {
            const auto text = value();
            if (!text) return error = "--throw needs ANGLE[@T]", std::nullopt;
            const auto at = text->find('@');
            const auto angle = parseWithin(text->substr(0, at), replay::kAngle);
            std::optional<double> time;
            if (at != std::string_view::npos)
                time = parseWithin(text->substr(at + 1), replay::kGameTime);
            // An empty `time` can mean none was given or that it was bad, so the '@' is tested
            // again: "45" passes as an untimed throw, "45@x" is an error.
            if (!angle || (at != std::string_view::npos && !time))
                return error = "bad throw: " + std::string(*text) + " (ANGLE is " +
                               replay::kAngle.describe() + ", T " + replay::kGameTime.describe() +
                               ")",
                       std::nullopt;
            o.plan.throws.push_back(
                {static_cast<float>(*angle),
                 time ? std::optional<float>(static_cast<float>(*time)) : std::nullopt});
        } else if (args[i] == "--max-time") {
            const auto seconds = parseMaxTime(value(), error);
            if (!seconds) return std::nullopt;
            o.plan.maxTime = *seconds;
        } else if (args[i] == "--budget") {
            const auto throws = parseBudget(value(), error);
            if (!throws) return std::nullopt;
            o.plan.budget = *throws;
        } else if (const auto option = args[i]; option == "--trace" || option == "--record") {
            const auto text = value();
            if (!text || text->empty())
                return error = std::string(option) + " needs a file name", std::nullopt;
            (option == "--trace" ? o.traceFile : o.recordFile) = *text;
        } else if (o.plan.level.empty() && !args[i].starts_with("--")) {
            o.plan.level = args[i];
        } else {
            return error = "unknown option: " + std::string(args[i]), std::nullopt;
        }
    }
    return o;
}

}  // namespace

std::optional<int> parseBudget(std::optional<std::string_view> text, std::string& error) {
    // A missing value and one that is no number both end up empty here and share the message
    // below.
    const auto throws = text ? parseNumber<int>(*text) : std::nullopt;
    if (throws && replay::kBudget.contains(*throws)) return throws;
    error = "--budget needs a number of throws from " + std::to_string(replay::kBudget.low) +
            " to " + std::to_string(replay::kBudget.high);
    return std::nullopt;
}

std::optional<float> parseMaxTime(std::optional<std::string_view> text, std::string& error) {
    // parseOption() gets `error` to fill in, so an empty result passes straight on. Only a value
    // that was accepted is narrowed to float.
    const auto seconds = parseOption("--max-time", text, replay::kRunLength, error);
    return seconds ? std::optional<float>(static_cast<float>(*seconds)) : std::nullopt;
}

// The JSON form is the whole report on one line. The text form is a selection: it leaves out
// levels_played, decided_at, changes and bounces, for instance. Values that may be null are tested
// before get(), which throws on a null. The cast of sim_speed drops the fraction, so 12.9 prints
// as 12x.
void printPlayReport(const Json& report, bool asJson) {
    if (asJson) {
        std::cout << report.dump() << "\n";
        return;
    }
    std::cout << "level " << report["level"].get<std::string>() << "\n"
              << "outcome " << report["outcome"].get<std::string>() << "\n"
              << "throws_left " << report["throws_left"] << "\n"
              << "enemies_left " << report["enemies_left"] << "\n"
              << "game_time " << platform::toString(report["game_time"].get<float>()) << "\n"
              << "stars " << (report["stars"].is_null() ? "none" : report["stars"].dump()) << "\n"
              << "coins " << report["coins"] << "\n"
              << "sim_speed " << static_cast<int>(report["sim_speed"].get<double>()) << "x\n";
    // Present only when a replay has compared the run with its recording.
    if (report.contains("matches")) std::cout << "matches " << report["matches"] << "\n";
    for (const auto& t : report["throws"])
        std::cout << "throw asked " << platform::toString(t["asked"].get<float>()) << " used "
                  << (t["used"].is_null() ? "none" : platform::toString(t["used"].get<float>()))
                  << "\n";
    for (const auto& t : report["not_made"])
        std::cout << "throw asked " << platform::toString(t["asked"].get<float>())
                  << " not made: " << t["why"].get<std::string>() << "\n";
    std::cout << "log\n";
    for (const auto& line : report["log"]) std::cout << "  " << line.get<std::string>() << "\n";
}

int play(const platform::AppOptions& appOptions, const Args& args) {
    std::string error;
    auto options = parse(args, error);
    if (!options) return fail(error);
    // Set before the world is made and the plan is copied, so the recording carries the seed the
    // run really used.
    options->plan.seed = appOptions.seed;

    // Game state such as the throw count is static and outlives a world, so it is cleared before a
    // new one is made.
    resetGameState();
    auto world = platform::createWorld(appOptions);
    const auto report = playPlan(*world, options->plan, error, options->traceFile);
    if (!report) return fail(error);
    if (!options->recordFile.empty()) {
        replay::Replay recorded = options->plan;
        // The first level played, not report["level"], which names the level the run ended in
        // after going on past a win. It also fills in the name when the plan gave none and the
        // level to resume was opened.
        recorded.level = (*report)["levels_played"][0];
        recorded.outcome = (*report)["outcome"];
        recorded.gameTime = (*report)["game_time"].get<double>();
        // Written before anything is printed, so a failed recording ends the command without a
        // report.
        if (!replay::write(options->recordFile, recorded, error)) return failFile(error);
    }
    printPlayReport(*report, options->json);
    return 0;
}

}  // namespace sim
