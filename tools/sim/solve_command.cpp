/*
 * Turns the command line into search options, reads the facts of one level, searches for a winning
 * plan with the fewest throws, and prints the solution as JSON or as lines of a name and a value.
 * Inspection and search share one TrialRunner. The exit code is 0 when a win was found and 1 when
 * the search ended without one. The helpers for the number of jobs are also used by the sweep
 * command.
 */
#include <iostream>
#include <thread>

#include "platform/core/format.h"
#include "tools/sim/cli.h"
#include "tools/sim/solver.h"

namespace sim {

// hardware_concurrency may return 0 when the number is unknown; the maximum turns that into one
// job.
int defaultJobs() {
    return std::max(1u, std::thread::hardware_concurrency());
}

// Zero and negative counts give nothing, just like text that is not a number, so callers have one
// failure to handle.
std::optional<int> parseJobs(std::string_view text) {
    const auto jobs = parseNumber<int>(text);
    return jobs && *jobs >= 1 ? jobs : std::nullopt;
}

int solve(const platform::AppOptions& appOptions, const Args& args) {
    std::string level;
    SolveOptions options;
    int jobs = defaultJobs();
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Worked out before an option moves i on to its value, so an option at the end of the line
        // is seen to lack one.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--step") {
            std::string error;
            const auto step = parseOption(
                "--step", hasValue ? std::optional(args[++i]) : std::nullopt, kAimStep, error);
            if (!step) return fail(error);
            options.step = static_cast<float>(*step);
        } else if (args[i] == "--max-throws") {
            const auto n = hasValue ? parseNumber<int>(args[++i]) : std::nullopt;
            if (!n || *n < 1) return fail("--max-throws needs a count of 1 or more");
            options.maxThrows = *n;
        } else if (args[i] == "--jobs") {
            const auto n = hasValue ? parseJobs(args[++i]) : std::nullopt;
            if (!n) return fail("--jobs needs a count of 1 or more");
            jobs = *n;
        } else if (level.empty() && !args[i].starts_with("--")) {
            // The first bare word is the level; a second one falls through to the error below.
            level = args[i];
        } else {
            return fail("unknown option: " + std::string(args[i]));
        }
    }
    if (level.empty()) return fail("solve needs a LEVEL");

    TrialRunner trials(appOptions, jobs);
    std::string error;
    const auto facts = inspectLevel(trials, level, error);
    if (!facts) return fail(error);
    const Solution solution = solveLevel(trials, *facts, options);
    // In JSON the absence of a win shows as a null plan, while the text form says so in words.
    if (json) {
        std::cout << solution.toJson().dump() << "\n";
    } else {
        std::cout << "level " << level << "\n"
                  << "budget " << facts->throws << " + " << facts->extraThrows << "\n";
        if (solution.won()) {
            std::cout << "fewest_throws " << solution.fewest << "\n"
                      << "plan " << replay::toJson(*solution.plan).dump() << "\n"
                      << "stars " << solution.stars << "\n";
        } else {
            std::cout << "no winning plan within " << facts->budget() << " throws\n";
        }
        std::cout << "three_star_plan " << (solution.threeStars() ? "yes" : "no") << "\n"
                  << "one_throw_win_share " << platform::toString(solution.oneThrowWinShare) << "\n"
                  << "needs_ricochet " << (solution.needsRicochet ? "yes" : "no") << "\n"
                  << "throws_simulated " << solution.throwsSimulated << "\n"
                  << "throws_per_second " << static_cast<long>(solution.throwsPerSecond()) << "\n";
    }
    // Lets a calling script tell from the exit code whether the level can be won within the limits
    // searched.
    return solution.won() ? 0 : 1;
}

}  // namespace sim
