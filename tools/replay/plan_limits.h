#pragma once

#include <cmath>
#include <string>

#include "game/play/ScoreHandler.h"
#include "platform/core/format.h"

namespace replay {

// A range that a number of a plan keeps to, whether it comes from play's command line, a run
// script or a replay file: finite, at most `high`, and at least `low` (or above it).
struct Limit {
    const char* unit;
    double low, high;
    bool aboveLow = false;

    bool holds(double value) const {
        return std::isfinite(value) && (aboveLow ? value > low : value >= low) && value <= high;
    }
    // "degrees from -360 to 360", "seconds, more than 0 and at most 86400".
    std::string describe() const {
        const std::string from = platform::toString(low), to = platform::toString(high);
        return std::string(unit) + (aboveLow ? ", more than " + from + " and at most " + to
                                             : " from " + from + " to " + to);
    }
};

// An aim on the floor (0 along +z, 90 along +x).
inline constexpr Limit kAngle{"degrees", -360, 360};
// A moment of game time from the level's start (a throw's, a pointer action's, a wait).
inline constexpr Limit kGameTime{"seconds", 0, 24 * 60 * 60};
// How long a run goes on before it stops undecided.
inline constexpr Limit kRunLength{"seconds", 0, 24 * 60 * 60, true};
// The throws a plan may give its first level in place of its own.
inline constexpr platform::IntRange kBudget{1, ScoreHandler::kMaxThrows};

}  // namespace replay
