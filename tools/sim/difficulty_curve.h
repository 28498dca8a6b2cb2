#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The difficulty curve that `check` holds the levels to, in one table: how much of the circle
// of one-throw aims may win a level, by where the level stands in the build list, and what the
// whole set of levels must meet. "The first area" is the area of the build list's first level;
// every other area is a later one.
struct DifficultyCurve {
    int earlyLevels = 3;             // the first area's levels 1 .. earlyLevels ...
    double earlyShare = 0.25;        // ... may be won by at most this share of one-throw aims,
    double firstAreaShare = 0.10;    // the rest of the first area by this share,
    double laterShare = 0.05;        // every level of a later area by this,
    double laterMedianShare = 0.02;  // and the median over the later areas' levels by this.
    double ricochetShare = 0.5;      // At least this share of all levels needs a ricochet.
};
inline constexpr DifficultyCurve kDifficultyCurve{};

// A level's area and number by the naming scheme: Classic_Level_2_3 is level 3 of area 2.
struct LevelPlace {
    int area = 0;
    int number = 0;
};
std::optional<LevelPlace> levelPlace(std::string_view name);

// One level's figures as the curve reads them.
struct CurvePoint {
    std::string level;
    double oneThrowWinShare = 0;
    bool needsRicochet = false;
};

// The most of the one-throw aims that may win `level`, and the rule that says so in words.
struct ShareCap {
    double cap = 0;
    std::string rule;
};
ShareCap shareCap(std::string_view level, int firstArea,
                  const DifficultyCurve& curve = kDifficultyCurve);

// What breaks the curve on one level, naming the rule; nothing when it keeps to it.
std::optional<std::string> levelCurveProblem(const CurvePoint& point, int firstArea,
                                             const DifficultyCurve& curve = kDifficultyCurve);

// What breaks the curve across the whole set of levels (the median of the later areas, the
// share of levels that need a ricochet), naming the rule.
std::vector<std::string> setCurveProblems(const std::vector<CurvePoint>& points, int firstArea,
                                          const DifficultyCurve& curve = kDifficultyCurve);

}  // namespace sim
