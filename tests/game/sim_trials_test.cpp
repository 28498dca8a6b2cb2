#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "tools/sim/trials.h"

namespace {

// Plans that share their first throws are played once up to their last throw and go on from
// there in copies of the process: each must end exactly as a run of its own does, whether the
// last throw wins or misses, in the level or in the next, on one worker or spread over two.
TEST(SimTrials, PlansThatShareTheirFirstThrowsEndAsTheirOwnRunsDo) {
    platform::AppOptions options;
    options.content = REBOUND_CONTENT_DIR;
    options.registerComponents = registerGameComponents;
    std::vector<replay::Replay> plans;
    auto plan = [&](std::vector<float> angles) {
        replay::Replay p;
        p.level = "Classic_Level_1_1";
        p.seed = options.seed;
        for (float a : angles) p.throws.push_back({a, std::nullopt});
        plans.push_back(p);
    };
    for (float last : {-40.0f, 45.0f, 100.0f, 170.0f}) plan({100, last});
    // Won by the first throw: the last is made in the next level.
    for (float last : {-40.0f, 100.0f}) plan({-40, last});
    for (float last : {-40.0f, 100.0f, 12.5f}) plan({last});

    for (int jobs : {1, 2}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        sim::TrialRunner trials(options, jobs);
        const auto together = trials.run(plans);
        ASSERT_EQ(together.size(), plans.size());
        for (std::size_t i = 0; i < plans.size(); ++i) {
            SCOPED_TRACE("plan " + std::to_string(i));
            const sim::TrialResult alone = trials.runHere(plans[i]);
            EXPECT_EQ(together[i].outcome, alone.outcome);
            EXPECT_EQ(together[i].gameTime, alone.gameTime);
            EXPECT_EQ(together[i].made, alone.made);
            EXPECT_EQ(together[i].bounces, alone.bounces);
            EXPECT_EQ(together[i].stars, alone.stars);
            EXPECT_EQ(together[i].changes, alone.changes);
        }
        const auto wins = std::count_if(together.begin(), together.end(),
                                        [](const auto& r) { return r.outcome == "won"; });
        EXPECT_GT(wins, 0);
        EXPECT_LT(wins, static_cast<long>(plans.size()));
    }
}

}  // namespace
