#pragma once

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/app.h"
#include "platform/core/format.h"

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

using platform::parseNumber;

// A number from the command line or a script that must be finite and within [low, high]: nan,
// inf and out-of-range values give nothing.
inline std::optional<double> parseFinite(std::string_view text, double low, double high) {
    const auto value = parseNumber<double>(text);
    if (!value || !std::isfinite(*value) || *value < low || *value > high) return std::nullopt;
    return value;
}

// Ranges of the numbers that runs take: angles in degrees, game or wait times in seconds.
inline constexpr double kMaxAngle = 360;
inline constexpr double kMaxSeconds = 24 * 60 * 60;

// The values of play's --budget (throws the first level grants, 1 to 99) and --max-time (game
// seconds, more than 0 and at most kMaxSeconds), or nothing with `error` set. No text: the
// option was last on the line.
std::optional<int> parseBudget(std::optional<std::string_view> text, std::string& error);
std::optional<float> parseMaxTime(std::optional<std::string_view> text, std::string& error);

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
std::optional<int> parseJobs(std::string_view text);

// Prints what play or replay made of a run: lines of text, or one JSON object.
void printPlayReport(const nlohmann::json& report, bool asJson);

}  // namespace sim
