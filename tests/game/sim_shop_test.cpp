/*
 * Drives the simulator through one scripted session that wins coins, buys a skin and starts the
 * next level, then checks the JSON it printed. Each state or ui command in the script prints one
 * line, and the test reads those lines by position, so adding or moving such a command shifts the
 * indexes after it. The coins held after the first win are the baseline for the later balances.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim_run.h"

namespace {

using nlohmann::json;
using rebound_test::element;
using rebound_test::lines;
using rebound_test::runSim;

// A player's way to a new hero skin on the sample levels: win the first level, open the shop
// from the completed panel, take the reward, buy, and play on.
TEST(SimShop, ASkinBoughtFromTheHudsShopIsWornInTheNextLevel) {
    const rebound_test::ScratchDir scratch("rebound-run-shop");
    const auto script = scratch / "shop.txt";
    // The printing commands run in the order state, state, ui, state, state, ui, state, which
    // gives out[0] to out[6]. The stream is a temporary, so the file is closed and complete before
    // the simulator opens it.
    std::ofstream(script) << "throw -52.5\nwait 4\nstate\n"
                             "click HUD/Level Completed/Safe Area/Window/Shop Button\nwait 0.5\n"
                             "state\nui\n"
                             "click Canvas/Shop/RewardButton\nstate\n"
                             "click Canvas/Shop/BuyButton\nwait 0.2\nstate\nui\n"
                             "click Canvas/Shop/Back\nclick Canvas/Home/Play\nwait 1\nstate\n";
    const auto run =
        runSim("--content " + rebound_test::fixture("samples") + " run '" + script.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run;
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 7u) << run.out;

    EXPECT_EQ(out[0]["scene"], "Classic_Level_1_1");
    EXPECT_EQ(out[0]["outcome"], "won");
    const int won = out[0]["coins"];

    const json& shop = out[1];
    EXPECT_EQ(shop["scene"], "Menu");
    EXPECT_EQ(shop["Menu"], 0);  // the shop, not the level list
    EXPECT_EQ(shop["skin"], 0);
    EXPECT_NE(element(out[2], "Canvas/Shop/BuyButton"), nullptr);
    EXPECT_EQ(element(out[2], "Canvas/LevelSelect"), nullptr);

    EXPECT_EQ(out[3]["coins"], won + 1000);

    const json& bought = out[4];
    // The purchase costs exactly the reward: won + 1000 before it, won after it.
    EXPECT_EQ(bought["coins"], won);
    const int skin = bought["skin"];
    // The test accepts whichever of skins 1 to 3 was bought, but not 0, the one worn before. The
    // paths below are built from this number, so a wrong one stops the test here.
    ASSERT_GE(skin, 1);
    ASSERT_LE(skin, 3);
    const std::string item = "Canvas/Shop/SkinPage/HeroSkin" + std::to_string(skin);
    const json& ui = out[5];
    ASSERT_NE(element(ui, item + "/Preview"), nullptr) << "the bought item shows its look";
    EXPECT_NE(element(ui, item + "/Marker"), nullptr) << "and is the one selected";
    EXPECT_EQ((*element(ui, "Canvas/Shop/Portal/Preview"))["sprite"],
              "menu/skin_" + std::to_string(skin));
    EXPECT_EQ((*element(ui, "Canvas/Shop/Coins/Amount"))["text"], std::to_string(won));

    const json& next = out[6];
    EXPECT_EQ(next["scene"], "Classic_Level_1_2");
    EXPECT_EQ(next["outcome"], "playing");
    EXPECT_EQ(next["skin"], skin);
    EXPECT_EQ(next["coins"], won);
    std::filesystem::remove(script);
}

}  // namespace
