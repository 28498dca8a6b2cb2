#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_script.h"

namespace replay {

// The screen that replayed points are given in; a run scales them to its own.
inline constexpr platform::Vec2 kReferenceScreen{540, 960};

// The largest replay file read or written: some 40,000 pointer actions (eleven minutes of a
// finger dragging), far past any plan, and a bound on what parsing one costs.
inline constexpr std::size_t kMaxFileBytes = 4 << 20;

struct PlannedThrow {
    float angle;
    std::optional<float> at;  // game time; none: once the previous shield is gone
};

// A pointer action at a game time, at a point of the reference screen.
struct PointerInput {
    double time;
    platform::InputEvent::Kind kind;  // Down, Move or Up
    platform::Vec2 point;
};

// One play of a level, kept to be played again (docs/replays.md): the level, the seed, the
// inputs, and what came of them when it was recorded. Its numbers keep to plan_limits.h.
struct Replay {
    std::string level;
    std::uint64_t seed = 0;
    float maxTime = 30;
    std::optional<int> budget;  // throws the first level grants, in place of its own
    std::vector<PlannedThrow> throws;
    std::vector<PointerInput> pointer;
    std::string outcome;  // "won", "lost" or "undecided"; empty when not recorded
    std::optional<double> gameTime;
};

nlohmann::json toJson(const Replay& replay);
// Reads a replay; nothing, with `error` naming the file and the field at fault, when the file
// cannot be read, is larger than kMaxFileBytes or is not a replay.
[[nodiscard]] std::optional<Replay> read(const std::filesystem::path& file, std::string& error);
// Writes a replay as the save file is written (beside it, then in its place), so a failed write
// leaves the old file whole; false, with `error` set, when it cannot be written.
[[nodiscard]] bool write(const std::filesystem::path& file, const Replay& replay,
                         std::string& error);

}  // namespace replay
