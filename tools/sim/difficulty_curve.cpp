/*
 * Judges measured level figures against the limits in a DifficultyCurve and words each breach as a
 * sentence. levelPlace reads area and number out of a level's name, and shareCap turns them into a
 * limit that levelCurveProblem applies to one level. setCurveProblems uses the same split into
 * first and later areas, but looks at the levels together. Nothing is kept between calls.
 */
#include "tools/sim/difficulty_curve.h"

#include <algorithm>
#include <charconv>

#include "platform/core/format.h"

namespace sim {

namespace {

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The digits must fill the whole text: "3b", an empty text, an overflowing number and anything
    // below 1 give nothing.
    if (error != std::errc{} || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

std::string share(double value) {
    return platform::format("{0:0.000}", value);
}

std::string cap(double value) {
    return platform::format("{0:0.00}", value);
}

}  // namespace

std::optional<LevelPlace> levelPlace(std::string_view name) {
    const auto last = name.rfind('_');
    // With the last underscore at 0, last - 1 would wrap round to the largest index and the search
    // would cover the whole name again.
    if (last == std::string_view::npos || last == 0) return std::nullopt;
    const auto before = name.rfind('_', last - 1);
    if (before == std::string_view::npos) return std::nullopt;
    // In Classic_Level_2_3 the underscores are at 13 and 15, so the area is the 15 - 13 - 1 = 1
    // character from 14.
    const auto area = wholeNumber(name.substr(before + 1, last - before - 1));
    const auto number = wholeNumber(name.substr(last + 1));
    if (!area || !number) return std::nullopt;
    return LevelPlace{*area, *number};
}

ShareCap shareCap(std::string_view level, int firstArea, const DifficultyCurve& curve) {
    // A name without a place falls under the strictest cap instead of being skipped. As levelPlace
    // never gives an area below 1, a firstArea of 0 puts every level under that cap too. With the
    // default curve and first area 1, level 1_3 gets 0.25, 1_4 gets 0.10 and 2_1 gets 0.05.
    const auto place = levelPlace(level);
    if (!place || place->area != firstArea)
        return {curve.laterShare, "the most for a level of the areas after the first"};
    if (place->number <= curve.earlyLevels)
        return {curve.earlyShare, "the most for the first " + std::to_string(curve.earlyLevels) +
                                      " levels of the first area"};
    return {curve.firstAreaShare, "the most for the first area's levels after the first " +
                                      std::to_string(curve.earlyLevels)};
}

std::optional<std::string> levelCurveProblem(const CurvePoint& point, int firstArea,
                                             const DifficultyCurve& curve) {
    const ShareCap most = shareCap(point.level, firstArea, curve);
    // A share exactly at the cap passes.
    if (point.oneThrowWinShare <= most.cap) return std::nullopt;
    return "one_throw_win_share " + share(point.oneThrowWinShare) + " is above " + cap(most.cap) +
           ", " + most.rule;
}

std::vector<std::string> setCurveProblems(const std::vector<CurvePoint>& points, int firstArea,
                                          const DifficultyCurve& curve) {
    std::vector<std::string> problems;
    std::vector<double> later;
    for (const CurvePoint& p : points) {
        const auto place = levelPlace(p.level);
        if (!place || place->area != firstArea) later.push_back(p.oneThrowWinShare);
    }
    // The median needs at least one value: with none, the even branch would index before the
    // start.
    if (!later.empty()) {
        std::sort(later.begin(), later.end());
        const std::size_t n = later.size();
        // An even count averages the middle two: 0.01, 0.02, 0.03 and 0.05 give 0.025, which
        // breaks a cap of 0.02.
        const double median = n % 2 ? later[n / 2] : (later[n / 2 - 1] + later[n / 2]) / 2;
        if (median > curve.laterMedianShare)
            problems.push_back("the median one_throw_win_share of the areas after the first is " +
                               share(median) + ", above " + cap(curve.laterMedianShare));
    }
    const auto ricochets = std::count_if(points.begin(), points.end(),
                                         [](const CurvePoint& p) { return p.needsRicochet; });
    // The product is not rounded: half of 5 levels is 2.5, so 2 ricochet levels fail and 3 pass.
    if (!points.empty() && ricochets < curve.ricochetShare * static_cast<double>(points.size()))
        problems.push_back(std::to_string(ricochets) + " of " + std::to_string(points.size()) +
                           " levels need a ricochet; at least " +
                           platform::format("{0:0}", curve.ricochetShare * 100) + "% must");
    return problems;
}

}  // namespace sim
