#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/app.h"
#include "platform/core/format.h"
#include "tools/replay/plan_limits.h"

namespace sim {

// Exit status for bad arguments and for levels that do not load.
inline constexpr int kBadArguments = 2;

using Args = std::vector<std::string_view>;

// Exit status for a run that could not write what it was asked to (a trace, a report).
inline constexpr int kOutputFailed = 1;

// Prints `why` and the usage to stderr; returns kBadArguments.
int fail(const std::string& why);
// Prints `why` to stderr; returns kOutputFailed.
int failOutput(const std::string& why);
// Prints `why`, which names a file the arguments gave that cannot be read or written (or is not
// what it should be), to stderr without the usage; returns kBadArguments.
int failFile(const std::string& why);

using platform::parseNumber;

// A number from the command line or a script that keeps to `limit` (as a replay file's must):
// nan, inf and out-of-range values give nothing.
[[nodiscard]] inline std::optional<double> parseWithin(std::string_view text,
                                                       const replay::Limit& limit) {
    const auto value = parseNumber<double>(text);
    if (!value || !limit.holds(*value)) return std::nullopt;
    return value;
}

// The value of `option`, the word before `text`, held to `limit`, or nothing with `error` saying
// what it needs. No text: the option was last on the line.
inline std::optional<double> parseOption(std::string_view option,
                                         std::optional<std::string_view> text,
                                         const replay::Limit& limit, std::string& error) {
    const auto value = text ? parseWithin(*text, limit) : std::nullopt;
    if (!value) error = std::string(option) + " needs " + limit.describe();
    return value;
}

// The steps between the aims of a search (solve, sweep).
inline constexpr replay::Limit kAimStep{"degrees", 0.01, 90};

// The values of --budget (throws the first level grants) and --max-time (game seconds a run may
// last), held to a plan's ranges, or nothing with `error` set. No text: the option was last on
// the line.
[[nodiscard]] std::optional<int> parseBudget(std::optional<std::string_view> text,
                                             std::string& error);
[[nodiscard]] std::optional<float> parseMaxTime(std::optional<std::string_view> text,
                                                std::string& error);

int step(const platform::AppOptions& options, const Args& args);
int play(const platform::AppOptions& options, const Args& args);
int levels(const platform::AppOptions& options, const Args& args);
int progress(const platform::AppOptions& options, const Args& args);
int run(const platform::AppOptions& options, const Args& args);
int replay(const platform::AppOptions& options, const Args& args);
int solve(const platform::AppOptions& options, const Args& args);
int check(const platform::AppOptions& options, const Args& args);
int sweep(const platform::AppOptions& options, const Args& args);
int fields(const Args& args);

// Worker processes for solve and check: one a core unless --jobs says otherwise.
int defaultJobs();
[[nodiscard]] std::optional<int> parseJobs(std::string_view text);

// Prints what play or replay made of a run: lines of text, or one JSON object.
void printPlayReport(const nlohmann::json& report, bool asJson);

}  // namespace sim
