/*
 * Runs the game's simulator through runSim, one level and one list of throws per run, and judges
 * the level by the JSON report. play() builds the command line and checks the exit code; the tests
 * then read the outcome. They first make sure that the report was parsed, since a discarded value
 * has no fields to read.
 */
#include <gtest/gtest.h>

#include <string>

#include "../case_named.h"
#include "sim_run.h"

namespace {

using rebound_test::fixture;
using rebound_test::runSim;

nlohmann::json play(const std::string& content, const std::string& level,
                    const std::string& throws) {
    // A bad exit code marks the test as failed but does not stop it, so the caller still gets
    // whatever came of the parsing.
    const auto run = runSim(content + " play " + level + " " + throws + " --json");
    EXPECT_EQ(run.exitCode, 0) << run;
    return run.json();
}

// One straight throw sets off a chain of three bombs; the last one kills the enemy shut in its
// bunker, where no shield can reach.
TEST(SimObjects, ABombChainKillsOutOfTheShieldsReach) {
    const auto report = play("--content " + fixture("objects"), "BombChain", "--throw 0");
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_EQ(report["enemies_left"], 0);
}

TEST(SimObjects, AButtonOpensTheGateForTheNextThrow) {
    const std::string content = "--content " + fixture("objects");
    const auto opened = play(content, "ButtonGate", "--throw 44 --throw 0");
    ASSERT_FALSE(opened.is_discarded());
    EXPECT_EQ(opened["outcome"], "won");
    // The second throw is the same in both runs, so the win above has to come from the first one,
    // at 44.
    const auto shut = play(content, "ButtonGate", "--throw 0 --throw 0");
    ASSERT_FALSE(shut.is_discarded());
    EXPECT_EQ(shut["outcome"], "lost") << "the gate stays shut without the button";
}

struct SampleLevel {
    const char* name;
    // One or more complete --throw options, pasted unchanged into the command line.
    const char* throws;
};

void PrintTo(const SampleLevel& c, std::ostream* os) { *os << c.name; }

class SampleLevels : public testing::TestWithParam<SampleLevel> {};

// The sample levels stay winnable with the throws their designer found.
TEST_P(SampleLevels, AreWonWithTheirDesignedThrows) {
    const auto report = play("--content " + fixture("samples"), GetParam().name, GetParam().throws);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["outcome"], "won") << GetParam().name << " " << GetParam().throws;
}

INSTANTIATE_TEST_SUITE_P(Levels, SampleLevels,
                         testing::Values(SampleLevel{"Classic_Level_1_3", "--throw 11"},
                                         SampleLevel{"Classic_Level_1_4", "--throw 22 --throw 57"},
                                         SampleLevel{"Classic_Level_1_5", "--throw -3@1.2"},
                                         SampleLevel{"Classic_Level_1_6", "--throw 0"},
                                         SampleLevel{"Classic_Level_1_7", "--throw 2"},
                                         SampleLevel{"Classic_Level_1_8",
                                                     "--throw -33 --throw 11"}),
                         rebound_test::CaseNamed());

}  // namespace
