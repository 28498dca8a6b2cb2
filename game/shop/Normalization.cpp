/*
 * Shortens a number by dividing it by the largest unit it reaches and adding that unit's letter.
 */
#include "game/shop/Normalization.h"

#include "platform/core/format.h"

namespace engine {

std::string Normalization::NormalizeScore(float Score, const std::string& format) {
    struct Unit {
        float size;
        const char* suffix;
    };
    // Largest first, because the first match wins: with "0.0", 2500 passes T, B and M and becomes
    // "2.5K".
    static constexpr Unit kUnits[] = {{1e12f, "T"}, {1e9f, "B"}, {1e6f, "M"}, {1e3f, "K"}};
    for (const Unit& unit : kUnits)
        if (Score >= unit.size)
            return platform::format("{0:" + format + "}", Score / unit.size) + unit.suffix;
    // Values below 1000, negative ones included, are written whole and ignore the given format.
    return platform::format("{0:0}", Score);
}

}  // namespace engine
