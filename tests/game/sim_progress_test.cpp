#include <gtest/gtest.h>

#include <fstream>

#include "sim_run.h"

namespace {

// The old sample levels, whose throws below are known to win.
const std::string kSamples = "--content " + rebound_test::fixture("samples") + " ";

// A player's first session: the game opens the first level, two wins carry it into the third,
// and the next start resumes there with the stars and counters saved.
TEST(SimProgress, PlayThroughTwoLevelsThenResumeFromTheSaveFile) {
    const rebound_test::ScratchDir scratch("rebound-sim-progress");
    const auto data = scratch / "data";

    const auto play = rebound_test::runSimIn(data, kSamples + "play --throw -52.5 --throw 54 --json");
    ASSERT_EQ(play.exitCode, 0) << play;
    const auto report = play.json();
    ASSERT_FALSE(report.is_discarded()) << play.out;
    EXPECT_EQ(report["levels_played"], nlohmann::json({"Classic_Level_1_1", "Classic_Level_1_2"}));
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_EQ(report["stars"], 3);

    const auto progress = rebound_test::runSimIn(data, kSamples + "progress --json").json();
    ASSERT_FALSE(progress.is_discarded());
    const auto& levels = progress["levels"];
    EXPECT_EQ(levels[0]["stars"], 3);
    EXPECT_EQ(levels[0]["completed"], true);
    EXPECT_EQ(levels[1]["stars"], 3);
    EXPECT_EQ(levels[2]["locked"], false);
    EXPECT_EQ(levels[3]["locked"], true);
    EXPECT_EQ(progress["levelCount"], 2);
    EXPECT_EQ(progress["levelCompleted"], 2);
    EXPECT_EQ(progress["resume"], "Classic_Level_1_3");
}

TEST(SimProgress, ADamagedSaveFileIsReportedAndTheGameStartsFresh) {
    const rebound_test::ScratchDir data("rebound-sim-damaged");
    std::ofstream(data / "save.data") << "\x00\x01garbage";
    const auto progress = rebound_test::runSimIn(data.path(), "progress --json").json();
    ASSERT_FALSE(progress.is_discarded());
    EXPECT_EQ(progress["resume"], "Classic_Level_1_1");
    EXPECT_EQ(progress["levels"][1]["locked"], true);
    bool warned = false;
    for (const auto& line : progress["log"])
        warned |= line.get<std::string>().find("is damaged") != std::string::npos;
    EXPECT_TRUE(warned);
}

}  // namespace
