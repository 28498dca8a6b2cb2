#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim_run.h"

namespace {

using rebound_test::fixture;
using rebound_test::runSim;

// Thrown at 45 degrees down a corridor, the shield ricochets off both walls and is the last
// throw, so its end loses the level.
TEST(SimPlay, AShieldRicochetsOffTwoWallsThroughTheRealInputPath) {
    const rebound_test::ScratchDir scratch("rebound-corridor");
    const std::string trace = (scratch / "trace.jsonl").string();
    const auto run = runSim("--content " + fixture("ricochet") +
                            " play Corridor --throw 45 --json --trace '" + trace + "'");
    ASSERT_EQ(run.exitCode, 0) << run;
    const auto report = run.json();
    ASSERT_FALSE(report.is_discarded()) << run.out;
    EXPECT_EQ(report["level"], "Corridor");
    EXPECT_EQ(report["outcome"], "lost");
    EXPECT_EQ(report["throws_left"], 0);
    ASSERT_EQ(report["throws"].size(), 1u);
    EXPECT_NEAR(report["throws"][0]["used"].get<float>(), 45, 0.1);
    // Lost when the shield goes, at its first wall after its lifetime of 3 s.
    const double flight =
        report["decided_at"].get<double>() - report["throws"][0]["at"].get<double>();
    EXPECT_GE(flight, 3);
    EXPECT_LT(flight, 4);

    std::ifstream lines(trace);
    std::string line;
    int bounces = 0;
    float lastVx = 0;
    while (std::getline(lines, line)) {
        const auto step = nlohmann::json::parse(line);
        for (const auto& shield : step["shields"]) {
            const float vx = shield["velocity"][0];
            if (std::abs(vx) < 1) continue;                                // the one in the hand
            EXPECT_NEAR(shield["position"][1].get<float>(), 0.75f, 1e-4);  // holds its height
            const auto& v = shield["velocity"];
            EXPECT_NEAR(std::hypot(v[0].get<float>(), v[2].get<float>()), 20, 1e-2);
            if (lastVx != 0 && (vx > 0) != (lastVx > 0)) ++bounces;
            lastVx = vx;
        }
    }
    EXPECT_GE(bounces, 2);
}

// On the button level, shields thrown into the seam of the gate and the room's front wall and
// past the room's side wall bounce off every wall as off one flat face: each leg leaves at the
// throw's angle, mirrored.
TEST(SimPlay, TheButtonLevelsWallsBounceAsFlatFaces) {
    for (const float angle : {8.0f, 22.7f}) {
        const rebound_test::ScratchDir scratch("rebound-button-level");
        const auto trace = scratch / "trace.jsonl";
        const auto run = runSim("--content " + fixture("samples") + " play Classic_Level_1_8 --throw " + std::to_string(angle) +
                                " --max-time 2.5 --trace '" + trace.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run;
        std::ifstream lines(trace);
        int legs = 0;
        float last = 0;
        for (std::string line; std::getline(lines, line);) {
            const auto step = nlohmann::json::parse(line);
            for (const auto& shield : step["shields"]) {
                const float vx = shield["velocity"][0], vz = shield["velocity"][2];
                if (std::hypot(vx, vz) < 1) continue;  // the one in the hand
                const float heading = std::atan2(vx, vz) * 57.29578f;
                if (legs > 0 && std::fabs(heading - last) < 1e-3f) continue;
                ++legs;
                last = heading;
                const float off = std::min(std::fabs(std::fabs(heading) - angle),
                                           std::fabs(std::fabs(heading) - (180 - angle)));
                EXPECT_LT(off, 0.05f) << "throw " << angle << ", leg " << legs << ": " << heading;
            }
        }
        EXPECT_GE(legs, 5) << "throw " << angle;
    }
}

// In the solve fixture a throw at 30 degrees wins the second level by a ricochet; its slow motion
// runs from about 3.17 s and the win comes a second later. In the objects fixture's fuse lane the
// first shield is gone two seconds before the fuse it lit sets off the bomb beside the enemy.
TEST(SimPlay, EveryThrowIsMadeAsAskedOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::string arguments;
        std::vector<std::string> levels;
        std::vector<float> used;     // each made throw's heading
        std::vector<std::string> why;  // why each throw left over was not made
    };
    const Case cases[] = {
        {"pressed under the zoom of the winning kill goes on into the next level",
         fixture("solve") + " play Classic_Level_1_2 --throw 30 --throw 60@3.17",
         {"Classic_Level_1_2", "Classic_Level_1_3"}, {30, 60}, {}},
        {"pressed during the delay before a win goes on into the next level",
         fixture("solve") + " play Classic_Level_1_2 --throw 30 --throw 60@3.25",
         {"Classic_Level_1_2", "Classic_Level_1_3"}, {30, 60}, {}},
        {"after the last throw of a lost level",
         fixture("ricochet") + " play Corridor --throw 45 --throw 10",
         {"Corridor"}, {45}, {"the level was lost"}},
        {"while the fuse the first throw lit still burns",
         fixture("objects") + " play FuseLane --throw -104 --throw 0",
         {"FuseLane"}, {-104}, {"no level follows"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runSim("--content " + c.arguments + " --json");
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const auto report = run.json();
        ASSERT_FALSE(report.is_discarded()) << run.out;
        EXPECT_EQ(report["levels_played"], c.levels);
        ASSERT_EQ(report["throws"].size(), c.used.size()) << report.dump();
        for (std::size_t i = 0; i < c.used.size(); ++i)
            EXPECT_NEAR(report["throws"][i]["used"].get<float>(), c.used[i], 0.05) << i;
        ASSERT_EQ(report["not_made"].size(), c.why.size()) << report.dump();
        for (std::size_t i = 0; i < c.why.size(); ++i)
            EXPECT_EQ(report["not_made"][i]["why"], c.why[i]);
    }
}

// What a throw changed, which the solver tells first throws apart by: the bombs spent and the
// panes broken count although their parts are switched off.
TEST(SimPlay, TheReportCountsWhatTheThrowChanged) {
    struct Case {
        const char* level;
        int angle;
        int bombsGone, glassBroken;
        std::size_t enemiesDown;
    };
    for (const Case c : {Case{"Classic_Level_1_6", 0, 3, 0, 1}, Case{"Classic_Level_1_7", 0, 0, 1, 1},
                         Case{"Classic_Level_1_7", 90, 0, 0, 0}}) {
        const auto run = runSim("--content " + fixture("samples") + " play " + c.level +
                                " --throw " + std::to_string(c.angle) + " --json");
        ASSERT_EQ(run.exitCode, 0) << run;
        const auto changes = run.json()["changes"];
        const std::string at = std::string(c.level) + " at " + std::to_string(c.angle);
        EXPECT_EQ(changes["bombs_gone"], c.bombsGone) << at;
        EXPECT_EQ(changes["glass_broken"], c.glassBroken) << at;
        EXPECT_EQ(changes["enemies_down"].size(), c.enemiesDown) << at;
        EXPECT_EQ(changes["walls_moved"], 0) << at;
    }
}

TEST(SimPlay, BadArgumentsAndUnknownLevelsExitWithTwoAndSayWhy) {
    struct Case {
        std::string arguments;
        const char* why;
    };
    const rebound_test::ScratchDir scratch("rebound-sim-args");
    const Case cases[] = {
        {"play --throw", "--throw needs ANGLE[@T]"},
        {"play Nowhere", "no level \"Nowhere\" in the build list"},
        {"play Classic_Level_1_1 --throw north", "bad throw: north"},
        {"play --throw nan", "bad throw: nan"},
        {"play --throw inf", "bad throw: inf"},
        {"play --throw 5@inf", "bad throw: 5@inf"},
        {"play --throw 1e9", "bad throw: 1e9"},
        {"play --throw 5@-1", "bad throw: 5@-1"},
        {"play --max-time nan", "--max-time needs seconds"},
        {"play --max-time 1e30", "--max-time needs seconds"},
        {"solve Classic_Level_1_1 --step nan", "--step needs degrees from 0.01 to 90"},
        {"sweep --margin -1", "--margin needs seconds from 0 to 86400"},
        {"levels --wat", "unknown option: --wat"},
        {"--seed -1 levels", "bad seed: -1"},
        {"run " + rebound_test::writeFile(scratch, "wait.txt", "wait 1e9\n"),
         "line 1: wait needs seconds from 0 to 86400"},
        {"run " + rebound_test::writeFile(scratch, "nan.txt", "wait nan\n"),
         "line 1: wait needs seconds from 0 to 86400"},
        {"run " + rebound_test::writeFile(scratch, "throw.txt", "throw inf\n"),
         "line 1: throw needs degrees from -360 to 360"},
        {"--content " + fixture("no-such-content") + " levels", "the content does not load"},
        {"run /dev/zero", "cannot read /dev/zero: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto run = runSim(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run;
    }
    // An empty data folder would be the player's own.
    const auto run = rebound_test::runSimIn("", "levels");
    EXPECT_EQ(run.exitCode, 2) << run;
    EXPECT_NE(run.err.find("--data needs a folder"), std::string::npos) << run;
}

TEST(SimPlay, ATraceThatCannotBeWrittenFailsTheRun) {
    const auto run =
        runSim("--content " + fixture("ricochet") + " play Corridor --throw 45 --trace /dev/full");
    EXPECT_EQ(run.exitCode, 2) << run;
    EXPECT_NE(run.err.find("cannot write the trace to /dev/full"), std::string::npos) << run;
}

TEST(SimRun, ALongWaitWaitsItsFullTime) {
    const rebound_test::ScratchDir scratch("rebound-sim-wait");
    // Four minutes: far past where a float count of frames would stop being exact.
    const auto run =
        runSim("run " + rebound_test::writeFile(scratch, "wait.txt", "wait 240\nstate\n"));
    ASSERT_EQ(run.exitCode, 0) << run;
    const auto state = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(state.contains("time")) << run;
    EXPECT_NEAR(state["time"].get<double>(), 240, 0.1);
}

// Given one throw, every sample level is won or lost by it, whichever way it goes: never left
// hanging (in slow motion for a kill that did not come), and its shield is removed once. (The
// shipped levels' every throw is played by the level checker's sweep.)
TEST(SimPlay, EveryLevelEndsWonOrLostOnItsOneThrowAtEveryAngle) {
    const std::string samples = "--content " + fixture("samples") + " ";
    const auto list = runSim(samples + "levels --json");
    ASSERT_EQ(list.exitCode, 0);
    const auto levels = list.json()["levels"];
    std::vector<std::string> runs;
    for (const auto& level : levels)
        for (int angle = -176; angle < 180; angle += 6)
            runs.push_back(samples + "play " + level["name"].get<std::string>() + " --budget 1 --throw " +
                           std::to_string(angle) + " --json");
    ASSERT_GE(runs.size(), 8u * 60u);
    const auto results = rebound_test::runSims(runs);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i]);
        const auto report = results[i].json();
        ASSERT_FALSE(report.is_discarded()) << results[i].out;
        EXPECT_NE(report["outcome"], "undecided");
        const auto& log = report["log"];
        EXPECT_EQ(std::count(log.begin(), log.end(), "SHIELD DESREOT"), 1);
    }
}

TEST(SimLevels, ListsTheLevelsWithTheirThrowBudgets) {
    const auto run = runSim("--content " + fixture("samples") + " levels --json");
    ASSERT_EQ(run.exitCode, 0) << run;
    const auto levels = run.json()["levels"];
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[0]["name"], "Classic_Level_1_1");
    EXPECT_EQ(levels[0]["build_index"], 2);
    EXPECT_EQ(levels[0]["throws"], 3);
    EXPECT_EQ(levels[0]["extra_throws"], 1);
}

}  // namespace
