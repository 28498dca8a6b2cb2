/*
 * Checks the difficulty curve at three depths: the cap a level's name earns, the message for one
 * level over its cap, and the messages for a whole set. Each call also takes the number of the
 * first area, since the caps and the median depend on which area that is. Messages are compared
 * word for word, so a change of wording or rounding fails here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim/difficulty_curve.h"

namespace {

using sim::CurvePoint;

TEST(DifficultyCurve, EachLevelsCapFollowsItsPlaceInTheBuildList) {
    struct Case {
        const char* level;
        int firstArea;
        double cap;
    };
    // Level 3 of the first area still gets 0.25 and level 4 drops to 0.10, which marks where the
    // step lies.
    for (const Case& c : {Case{"Classic_Level_1_1", 1, 0.25}, Case{"Classic_Level_1_3", 1, 0.25},
                          Case{"Classic_Level_1_4", 1, 0.10}, Case{"Classic_Level_1_8", 1, 0.10},
                          Case{"Classic_Level_2_1", 1, 0.05}, Case{"Classic_Level_5_8", 1, 0.05},
                          // A build list that starts at area 3: that area is the first.
                          Case{"Classic_Level_3_2", 3, 0.25}, Case{"Classic_Level_1_1", 3, 0.05},
                          // Off the naming scheme: held to the strictest cap.
                          Case{"Arena", 1, 0.05}, Case{"Classic_Level_1_x", 1, 0.05}}) {
        SCOPED_TRACE(c.level + std::string(" from area ") + std::to_string(c.firstArea));
        EXPECT_DOUBLE_EQ(sim::shareCap(c.level, c.firstArea).cap, c.cap);
    }
}

TEST(DifficultyCurve, ALevelOverItsCapIsNamedWithTheRule) {
    EXPECT_FALSE(sim::levelCurveProblem({"Classic_Level_1_3", 0.25, false}, 1));
    // A share equal to its cap passes, as 0.25 does above; 0.2528 is over and is printed to three
    // decimals.
    EXPECT_EQ(sim::levelCurveProblem({"Classic_Level_1_3", 0.2528, false}, 1),
              "one_throw_win_share 0.253 is above 0.25, the most for the first 3 levels of the "
              "first area");
    // The ricochet flag is set here and does not excuse the level.
    EXPECT_EQ(sim::levelCurveProblem({"Classic_Level_1_4", 0.11, true}, 1),
              "one_throw_win_share 0.110 is above 0.10, the most for the first area's levels "
              "after the first 3");
    EXPECT_EQ(sim::levelCurveProblem({"Classic_Level_4_2", 0.06, true}, 1),
              "one_throw_win_share 0.060 is above 0.05, the most for a level of the areas after "
              "the first");
}

TEST(DifficultyCurve, TheSetNeedsALowMedianLaterAndHalfItsLevelsRicocheting) {
    auto set = [](std::vector<double> later, int ricochets) {
        // Two first-area levels that are easy and straight, then the later ones.
        std::vector<CurvePoint> points{{"Classic_Level_1_1", 0.2, false},
                                       {"Classic_Level_1_2", 0.2, false}};
        // The first `ricochets` later levels get the flag: 3 with four later levels makes 3 of 6,
        // exactly the half required.
        for (std::size_t i = 0; i < later.size(); ++i)
            points.push_back({"Classic_Level_2_" + std::to_string(i + 1), later[i],
                              static_cast<int>(i) < ricochets});
        return sim::setCurveProblems(points, 1);
    };
    // The first area's easy shares do not count towards the median.
    EXPECT_TRUE(set({0.0, 0.05, 0.02, 0.0}, 3).empty());
    // Sorted, the shares are 0, 0.03, 0.04 and 0.05; the median is the mean of the middle two,
    // 0.035.
    EXPECT_EQ(set({0.0, 0.05, 0.03, 0.04}, 3),
              std::vector<std::string>{
                  "the median one_throw_win_share of the areas after the first is 0.035, above 0.02"});
    EXPECT_EQ(set({0.0, 0.01, 0.0, 0.0}, 2),
              std::vector<std::string>{"2 of 6 levels need a ricochet; at least 50% must"});
    // No later area: no median to hold, only the ricochets.
    EXPECT_EQ(set({}, 0),
              std::vector<std::string>{"0 of 2 levels need a ricochet; at least 50% must"});
}

}  // namespace
