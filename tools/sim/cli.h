#pragma once

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/app.h"

namespace sim {

// Exit status for bad arguments and for levels that do not load.
inline constexpr int kBadArguments = 2;

using Args = std::vector<std::string_view>;

// Prints `why` and the usage to stderr; returns kBadArguments.
int fail(const std::string& why);

template <class T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int step(const platform::AppOptions& options, const Args& args);
int play(const platform::AppOptions& options, const Args& args);
int levels(const platform::AppOptions& options, const Args& args);
int progress(const platform::AppOptions& options, const Args& args);
int run(const platform::AppOptions& options, const Args& args);
int replay(const platform::AppOptions& options, const Args& args);
int solve(const platform::AppOptions& options, const Args& args);
int check(const platform::AppOptions& options, const Args& args);

// Worker processes for solve and check: one a core unless --jobs says otherwise.
int defaultJobs();
std::optional<int> parseJobs(std::string_view text);

// Prints what play or replay made of a run: lines of text, or one JSON object.
void printPlayReport(const nlohmann::json& report, bool asJson);

}  // namespace sim
