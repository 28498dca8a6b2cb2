#include "sim_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using nlohmann::json;
using rebound_test::element;
using rebound_test::fixture;
using rebound_test::lines;
using rebound_test::runSim;

std::string writeScript(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("rebound-run-" + name + ".txt");
    std::ofstream(path) << text;
    return "'" + path.string() + "'";
}

constexpr const char* kWindow = "HUD/Level Completed/Safe Area/Window";

// The fixture's first level falls to a throw at 10 degrees with three throws left over.
TEST(SimRun, AWonLevelShowsTheCompletedPanelAndItsNextButtonMovesOn) {
    const std::string next = std::string(kWindow) + "/Next Button";
    const auto run = runSim("--content " + fixture("hud") + " run " +
                            writeScript("win",
                                        "# a player's start\n"
                                        "wait 0.5\nstate\nthrow 10\nwait 4\nui\nstate\n"
                                        "click " +
                                            next + "\nwait 0.5\nstate\nui\n"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 5u) << run.out;

    EXPECT_EQ(out[0]["scene"], "Classic_Level_1_1");
    EXPECT_EQ(out[0]["outcome"], "playing");
    EXPECT_EQ(out[0]["throws_left"], 4);

    const json& won = out[1];
    EXPECT_EQ((*element(won, "HUD/Level Completed"))["alpha"], 1);
    EXPECT_EQ((*element(won, next))["interactable"], true);
    EXPECT_EQ((*element(won, std::string(kWindow) + "/Award/Award Text"))["text"], "+300");
    EXPECT_EQ((*element(won, "HUD/Top/Safe Area/Coins/Coin Label"))["text"], "300");
    int stars = 0, icons = 0;
    for (const auto& e : won["elements"]) {
        if (e.value("sprite", "") == "hud/star") ++stars;
        if (e["path"].get<std::string>().starts_with("HUD/Top/Safe Area/Throws Left/")) ++icons;
    }
    EXPECT_EQ(stars, 3);
    EXPECT_EQ(icons, 3);  // the extra throw's icon went with the throw
    EXPECT_EQ(out[2]["outcome"], "won");
    EXPECT_EQ(out[2]["coins"], 300);
    EXPECT_EQ(out[2]["enemies_left"], 0);

    EXPECT_EQ(out[3]["scene"], "Classic_Level_1_2");
    EXPECT_EQ(out[3]["build_index"], 3);
    EXPECT_EQ(out[3]["outcome"], "playing");
    EXPECT_EQ(out[3]["coins"], 300);
    EXPECT_EQ((*element(out[4], "HUD/Level Completed"))["alpha"], 0);
    EXPECT_EQ((*element(out[4], "HUD/Top/Safe Area/Level Title"))["text"], "LEVEL 02");
}

TEST(SimRun, ActionsThatCannotBeCarriedOutExitWithTwo) {
    struct Case {
        const char* name;
        const char* script;
    };
    for (const Case& c :
         {Case{"nowhere", "wait 0.2\nclick HUD/Nowhere\n"}, Case{"verb", "jump 3\n"},
          Case{"key", "key Hyper\n"}, Case{"wait", "wait soon\n"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runSim("--content " + fixture("hud") + " run " + writeScript(c.name, c.script))
                      .exitCode,
                  2);
    }
    EXPECT_EQ(runSim("run").exitCode, 2);
}

}  // namespace
