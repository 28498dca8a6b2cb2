#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/replay/replay_file.h"
#include "tools/sim/trials.h"

namespace sim {

// What a level is before anything is thrown.
struct LevelFacts {
    std::string name;
    std::vector<std::string> warnings;  // logged while it loaded
    int enemies = 0;
    int throws = 0, extraThrows = 0, award = 0;
    bool moves = false;  // something in it moves by itself, so when a throw leaves matters
    float shieldLifetime = 0;  // of the shield the hero holds when it opens

    int budget() const { return throws + extraThrows; }
};

struct SolveOptions {
    float step = 1;     // degrees between the aims tried
    int maxThrows = 0;  // 0: the level's budget
};

struct Solution {
    LevelFacts level;
    int fewest = 0;                       // 0: no win found
    std::optional<replay::Replay> plan;   // a win in `fewest` throws, its outcome recorded
    int stars = 0;
    double oneThrowWinShare = 0;          // of the circle, from a 1° sweep
    bool needsRicochet = false;           // no win in `fewest` throws goes without a ricochet
    long throwsSimulated = 0;
    double seconds = 0;

    bool won() const { return plan.has_value(); }
    bool threeStars() const { return stars >= 3; }
    double throwsPerSecond() const { return seconds > 0 ? throwsSimulated / seconds : 0; }
    nlohmann::json toJson() const;
};

// Aims `step` degrees apart round the circle, from -180 on, each to a thousandth of a degree.
std::vector<float> aims(float step);

// Loads the level once to read what it is; nothing, with `error` set, when it does not load.
std::optional<LevelFacts> inspectLevel(TrialRunner& trials, const std::string& level,
                                       std::string& error);

// Searches aims (and, where something moves, when to throw) for the plans with the fewest
// throws that win: every aim for the first throw, then, after each first throw that changed
// the level in its own way (those that took it furthest first, a few at a time until one of
// them leads to a win), every aim for the next, up to the budget.
Solution solveLevel(TrialRunner& trials, const LevelFacts& level, const SolveOptions& options);

}  // namespace sim
