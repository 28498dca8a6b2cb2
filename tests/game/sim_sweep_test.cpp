#include <gtest/gtest.h>

#include <string>

#include "sim_run.h"

namespace {

using rebound_test::fixture;
using rebound_test::runSim;

const std::string kSamples = "--content " + fixture("samples") + " ";

// One throw at every aim 30° apart on every sample level: each run is won or lost, and the
// slowest is decided once its shield's lifetime has run out, but well within 3 s after it.
TEST(SimSweep, EveryRunIsWonOrLostSoonAfterTheShieldsLifetime) {
    const auto run = runSim(kSamples + "sweep --step 30 --jobs 2 --json");
    ASSERT_EQ(run.exitCode, 0) << run;
    const auto report = run.json();
    ASSERT_FALSE(report.is_discarded()) << run;
    const auto& levels = report["levels"];
    ASSERT_EQ(levels.size(), 8u);
    EXPECT_EQ(report["runs"], 8 * 12);
    for (const auto& level : levels) {
        SCOPED_TRACE(level["level"].get<std::string>());
        EXPECT_EQ(level["shield_lifetime"], 3);
        EXPECT_EQ(level["runs"], 12);
        EXPECT_EQ(level["won"].get<int>() + level["lost"].get<int>(), 12);
        EXPECT_TRUE(level["undecided"].empty());
        EXPECT_TRUE(level["late"].empty());
        // A lost run ends when its shield goes, after its lifetime.
        if (level["lost"] > 0) {
            EXPECT_GT(level["longest"].get<double>(), 3);
        }
        EXPECT_LE(level["longest"].get<double>(), 6);
    }
    EXPECT_TRUE(report["failed"].empty());
}

// With no time allowed after the lifetime, the runs lost when the shield ran out (and any won
// after it) are late: the sweep fails and names the level and those aims.
TEST(SimSweep, RunsDecidedAfterTheMarginFailTheSweep) {
    const auto run = runSim(kSamples + "sweep Classic_Level_1_1 --step 30 --margin 0 --json");
    EXPECT_EQ(run.exitCode, 1) << run;
    const auto report = run.json();
    ASSERT_FALSE(report.is_discarded()) << run;
    EXPECT_EQ(report["failed"], nlohmann::json::array({"Classic_Level_1_1"}));
    const auto& level = report["levels"][0];
    ASSERT_FALSE(level["late"].empty());
    EXPECT_GE(level["late"].size(), level["lost"].get<std::size_t>());
    for (const auto& late : level["late"]) EXPECT_GT(late["after"].get<double>(), 3);
    EXPECT_NE(run.err.find("failed: Classic_Level_1_1"), std::string::npos) << run;
}

TEST(SimSweep, BadArgumentsExitWithTwoAndALevelThatIsNotThereFails) {
    for (const char* arguments : {"sweep --step 0", "sweep --budget 0", "sweep --margin -1",
                                  "sweep --max-time nan", "sweep --jobs 0", "sweep --wat"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(runSim(kSamples + arguments).exitCode, 2);
    }
    const auto run = runSim(kSamples + "sweep Nowhere --step 90");
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_NE(run.out.find("no level \"Nowhere\" in the build list"), std::string::npos) << run;
}

}  // namespace
