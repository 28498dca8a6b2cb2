/*
 * Plays scripted sessions against the hud fixture and checks the JSON they print. A script is a
 * list of waits, throws, clicks, keys and focus changes, run in order; each `state` or `ui` action
 * in it prints one line, so `out[n]` is the n-th such action counted from 0, and adding one to a
 * script shifts the indexes after it. Scripts are written to one folder shared by the process.
 * Runs start from a fresh data folder, except in the switches test, where two runs share one so
 * that the second reads what the first saved.
 */
#include "sim_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using nlohmann::json;
using rebound_test::element;
using rebound_test::fixture;
using rebound_test::lines;
using rebound_test::runSim;
using rebound_test::runSimIn;

// Scripts go to a scratch folder of this test process's own, removed when it ends.
std::string writeScript(const std::string& name, const std::string& text) {
    // Static, so the folder is made on the first call and outlives the return: the command opens
    // the file only later. A name used again overwrites the earlier script, which is harmless only
    // once the run that reads it has finished.
    static const rebound_test::ScratchDir scripts("rebound-run");
    return rebound_test::writeFile(scripts, name + ".txt", text);
}

// Paths hold spaces and go into the script unquoted, one `click` to a line.
constexpr const char* kWindow = "HUD/Level Completed/Safe Area/Window";

// The fixture's first level falls to a throw at 10 degrees with three throws left over.
TEST(SimRun, AWonLevelShowsTheCompletedPanelAndItsNextButtonMovesOn) {
    const std::string next = std::string(kWindow) + "/Next Button";
    // Prints five lines: state before the throw, ui and state after the win, then state and ui in
    // the next level. The 4 s wait has to cover the shield's flight, the kill and the panel's
    // appearance before the button is pressed.
    const auto run = runSim("--content " + fixture("hud") + " run " +
                            writeScript("win",
                                        "# a player's start\n"
                                        "wait 0.5\nstate\nthrow 10\nwait 4\nui\nstate\n"
                                        "click " +
                                            next + "\nwait 0.5\nstate\nui\n"));
    ASSERT_EQ(run.exitCode, 0) << run;
    const auto out = lines(run.out);
    // An assertion that stops the test, because the fixed indexes below would otherwise read past
    // the end.
    ASSERT_EQ(out.size(), 5u) << run.out;

    EXPECT_EQ(out[0]["scene"], "Classic_Level_1_1");
    EXPECT_EQ(out[0]["outcome"], "playing");
    // Four throws at the start, one made, three left over: the same three that the icon count
    // below expects.
    EXPECT_EQ(out[0]["throws_left"], 4);

    const json& won = out[1];
    EXPECT_EQ((*element(won, "HUD/Level Completed"))["alpha"], 1);
    EXPECT_EQ((*element(won, next))["interactable"], true);
    EXPECT_EQ((*element(won, std::string(kWindow) + "/Award/Award Text"))["text"], "+300");
    EXPECT_EQ((*element(won, "HUD/Top/Safe Area/Coins/Coin Label"))["text"], "300");
    int stars = 0, icons = 0;
    for (const auto& e : won["elements"]) {
        // Not every element need have a sprite; `value` gives an empty string for a missing key,
        // where indexing a const object would not be allowed.
        if (e.value("sprite", "") == "hud/star") ++stars;
        // The slash at the end of the prefix leaves out the container itself and counts only what
        // lies below it.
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
    // The coins won in the first level are still there after the change of scene.
    EXPECT_EQ(out[3]["coins"], 300);
    EXPECT_EQ((*element(out[4], "HUD/Level Completed"))["alpha"], 0);
    EXPECT_EQ((*element(out[4], "HUD/Top/Safe Area/Level Title"))["text"], "LEVEL 02");
}

constexpr const char* kPauseButton = "HUD/Top/Safe Area/Pause Button";
constexpr const char* kPauseWindow = "HUD/Pause/Safe Area/Window";

std::string pauseWindow(const std::string& part) {
    return std::string(kPauseWindow) + "/" + part;
}

// The shield in flight, with the one in the hero's hand left out: the one farthest from it.
json flying(const json& state) {
    // Stays null if the state lists no shields, so two such states would compare equal.
    json far;
    // Below any real distance, so the first shield is taken even when it lies exactly at the hero.
    float farthest = -1;
    for (const auto& s : state["shields"]) {
        // Each entry is a pair, x then z. A shield at x 3, z -1 gives hypot(3, 4) = 5, while one
        // at the hero's own place gives 0. With no shield in flight, the one in the hand is what
        // comes back.
        const float d = std::hypot(s[0].get<float>(), s[1].get<float>() + 5);  // hero at z -5
        if (d > farthest) {
            farthest = d;
            far = s;
        }
    }
    return far;
}

// A shield in flight when the pause button is pressed: game time and the shield stand still
// until the panel's resume, and neither press on the HUD aims or throws.
TEST(SimRun, APauseFreezesTheLevelUntilResumed) {
    // The lines are: state just after the pause, state one second of waiting later, ui with the
    // panel up, and state 0.2 s after the resume. The throw comes 0.1 s before the pause, so the
    // shield is still on its way.
    const auto run = runSim(
        "--content " + fixture("hud") + " run " +
        writeScript("pause", "wait 0.5\nthrow 10\nwait 0.1\nclick " + std::string(kPauseButton) +
                                 "\nstate\nwait 1\nstate\nui\nclick " +
                                 pauseWindow("Resume Button") + "\nwait 0.2\nstate\n"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 4u) << run.out;
    const json &paused = out[0], &later = out[1], &resumed = out[3];
    EXPECT_TRUE(paused["paused"]);
    // Compared exactly, with no tolerance: a single step of game time during the wait would show.
    EXPECT_EQ(later["time"], paused["time"]);
    EXPECT_EQ(flying(later), flying(paused));
    EXPECT_EQ((*element(out[2], "HUD/Pause"))["alpha"], 1);
    EXPECT_EQ((*element(out[2], pauseWindow("Resume Button")))["interactable"], true);

    EXPECT_FALSE(resumed["paused"]);
    // The script waits 0.2 s after the resume; asking for more than 0.15 leaves room for the
    // length of a frame.
    EXPECT_GT(resumed["time"].get<double>(), later["time"].get<double>() + 0.15);
    EXPECT_NE(flying(resumed), flying(later));
    // The fixture gives four throws and the script makes one; a press on a button that also
    // reached the level would leave fewer.
    EXPECT_EQ(resumed["throws_left"], 3) << "the presses on the HUD threw nothing";
}

// The window going out of sight pauses; the back key resumes, and pauses again from the level.
TEST(SimRun, LosingFocusOrTheBackKeyPauses) {
    // The second state comes 0.3 s after the focus is back, long enough for an automatic resume to
    // show. The two Escape presses then go through both directions, from paused to playing and
    // back.
    const auto run =
        runSim("--content " + fixture("hud") + " run " +
               writeScript("focus",
                           "wait 0.3\nfocus lost\nstate\nfocus gained\nwait 0.3\nstate\n"
                           "key Escape\nstate\nkey Escape\nstate\n"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 4u) << run.out;
    EXPECT_TRUE(out[0]["paused"]);
    EXPECT_TRUE(out[1]["paused"]) << "coming back leaves the choice to the player";
    EXPECT_FALSE(out[2]["paused"]);
    EXPECT_TRUE(out[3]["paused"]);
}

// Once the level is won there is nothing to pause: the back key leaves for the level grid.
TEST(SimRun, TheBackKeyOnAWonLevelOpensTheLevelGrid) {
    // The first state is taken before the key, to show that the level is won and not paused.
    // Otherwise Escape might merely have closed a pause panel.
    const auto run = runSim("--content " + fixture("hud") + " run " +
                            writeScript("won-back",
                                        "throw 10\nwait 4\nstate\nkey Escape\n"
                                        "wait 0.3\nstate\nui\n"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 3u) << run.out;
    EXPECT_EQ(out[0]["outcome"], "won");
    EXPECT_FALSE(out[0]["paused"]);
    EXPECT_EQ(out[1]["scene"], "Menu");
    EXPECT_EQ(out[1]["Menu"], 1);
    EXPECT_NE(element(out[2], "Canvas/LevelSelect"), nullptr);
}

TEST(SimRun, RestartAndLevelsFromThePausePanel) {
    // Three pairs of checks: state before the pause and ui straight after the restart, then state
    // and ui half a second later, then state and ui in the menu. No wait stands between the
    // restart click and the first ui, because the dark cover is gone again by the second.
    const auto run = runSim(
        "--content " + fixture("hud") + " run " +
        writeScript("pause-panel",
                    "wait 0.5\nthrow 60\nwait 0.1\nstate\nclick " + std::string(kPauseButton) +
                        "\nclick " + pauseWindow("Restart Button") + "\nui\nwait 0.5\nstate\nui\n" +
                        "click " + kPauseButton + "\nclick " + pauseWindow("Levels Button") +
                        "\nwait 0.5\nstate\nui\n"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 6u) << run.out;
    EXPECT_EQ(out[0]["throws_left"], 3);
    // The new scene comes in from dark, within a short time.
    EXPECT_GT((*element(out[1], "Fade/Cover"))["alpha"].get<float>(), 0.9f);
    EXPECT_EQ((*element(out[3], "Fade/Cover"))["alpha"], 0);
    const json& restarted = out[2];
    EXPECT_EQ(restarted["scene"], "Classic_Level_1_1");
    EXPECT_EQ(restarted["throws_left"], 4);
    EXPECT_FALSE(restarted["paused"]);
    // Game time carries on through the restart and is not set back. The first state is at about
    // 0.6 s, so a clock that began again at 0 would read about 0.5 after the wait and fail, as
    // would one still stopped by the pause.
    EXPECT_GT(restarted["time"].get<double>(), out[0]["time"].get<double>() + 0.4)
        << "game time runs again after the restart";
    const json& levels = out[4];
    EXPECT_EQ(levels["scene"], "Menu");
    EXPECT_EQ(levels["Menu"], 1);
    EXPECT_FALSE(levels["paused"]);
    EXPECT_NE(element(out[5], "Canvas/LevelSelect"), nullptr);
    EXPECT_EQ(element(out[5], "Canvas/Shop"), nullptr);
}

// The pause panel's switches silence their groups at once and still do at the next start, whose
// menu shows them off as well.
TEST(SimRun, TheSoundAndMusicSwitchesSilenceTheirGroupsAcrossARestart) {
    // Both runs get this folder, because the switches reach the second run only through what is
    // saved there.
    const rebound_test::ScratchDir scratch("rebound-run-switches");
    const auto data = scratch / "data";
    const std::string content = "--content " + fixture("hud") + " run ";
    const auto first = runSimIn(
        data,
        content + writeScript("switches", "wait 0.3\nstate\nclick " + std::string(kPauseButton) +
                                              "\nclick " + pauseWindow("Sound Switch") +
                                              "\nstate\nclick " + pauseWindow("Music Switch") +
                                              "\nstate\n"));
    ASSERT_EQ(first.exitCode, 0) << first;
    const auto before = lines(first.out);
    ASSERT_EQ(before.size(), 3u) << first;
    EXPECT_EQ(before[0]["sound"], 1);
    // Both groups must be audible first, or the zeros below would prove nothing.
    EXPECT_GT(before[0]["heard"]["sfx"].get<float>(), 0);
    EXPECT_GT(before[0]["heard"]["music"].get<float>(), 0);
    EXPECT_EQ(before[1]["sound"], 0);
    EXPECT_EQ(before[1]["heard"]["sfx"], 0);
    EXPECT_EQ(before[1]["heard"]["ambient"], 0);
    EXPECT_GT(before[1]["heard"]["music"].get<float>(), 0) << "sound leaves the music alone";
    EXPECT_EQ(before[2]["music"], 0);
    EXPECT_EQ(before[2]["heard"]["music"], 0);

    // The first state is read before any click, so its silence comes from the saved settings
    // alone. The clicks after it lead through the level grid to the home screen, where the other
    // pair of switches is.
    const auto second = runSimIn(
        data, content + writeScript("switches-again",
                                    "wait 0.3\nstate\nclick " + std::string(kPauseButton) +
                                        "\nclick " + pauseWindow("Levels Button") +
                                        "\nclick Canvas/LevelSelect/Back\nwait 0.5\nui\n"));
    ASSERT_EQ(second.exitCode, 0) << second;
    const auto after = lines(second.out);
    ASSERT_EQ(after.size(), 2u) << second;
    EXPECT_EQ(after[0]["sound"], 0);
    EXPECT_EQ(after[0]["music"], 0);
    for (const char* source : {"sfx", "ambient", "music"})
        EXPECT_EQ(after[0]["heard"][source], 0) << source;
    for (const char* knob : {"Canvas/Home/Sound Switch/Knob", "Canvas/Home/Music Switch/Knob"}) {
        // `element` gives null for a path that is not there, and the next line dereferences it.
        ASSERT_NE(element(after[1], knob), nullptr) << knob;
        EXPECT_EQ((*element(after[1], knob))["sprite"], "hud/switch_off") << knob;
    }
}

// From the level to the grid, and from there through the home screen to the shop, the grid
// again and back to the level: by buttons and by the back key.
TEST(SimRun, EveryMenuScreenReachesTheOthersAndBack) {
    // Seven ui lines and then two states. Shop and grid are each left once by their Back button
    // and once by Escape, and the level is reached again first by Escape from the home screen,
    // then by its Play button.
    const auto run =
        runSim("--content " + fixture("hud") + " run " +
               writeScript("menu",
                           "wait 0.3\nclick " + std::string(kPauseButton) + "\nclick " +
                               pauseWindow("Levels Button") +
                               "\nwait 0.3\nui\n"
                               "click Canvas/LevelSelect/Back\nwait 0.5\nui\n"
                               "click Canvas/Home/Shop\nui\nclick Canvas/Shop/Back\nui\n"
                               "click Canvas/Home/Shop\nkey Escape\nui\n"
                               "click Canvas/Home/Levels\nwait 0.3\nui\nkey Escape\nwait 0.5\nui\n"
                               "key Escape\nwait 0.3\nstate\n"
                               "click " +
                               kPauseButton + "\nclick " + pauseWindow("Levels Button") +
                               "\nclick Canvas/LevelSelect/Back\nwait 0.5\nclick Canvas/Home/Play\n"
                               "wait 0.3\nstate\n"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 9u) << run.out;
    // Which screen a `ui` line shows: the home screen's group, the shop, the grid.
    const auto screen = [](const json& ui) {
        const json* home = element(ui, "Canvas/Home");
        if (element(ui, "Canvas/LevelSelect")) return std::string("levels");
        if (element(ui, "Canvas/Shop")) return std::string("shop");
        // The grid and the shop are known by being present, the home screen only by full opacity,
        // so a home screen still fading reads as "none" and fails. That is why the script waits
        // after leaving the grid.
        return home && (*home)["alpha"] == 1 ? std::string("home") : std::string("none");
    };
    const std::vector<std::string> want = {"levels", "home",   "shop", "home",
                                           "home",   "levels", "home"};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(screen(out[i]), want[i]) << i;
    EXPECT_EQ((*element(out[1], "Canvas/Home/Play"))["interactable"], true);
    EXPECT_EQ(out[7]["scene"], "Classic_Level_1_1") << "back from the home screen plays on";
    EXPECT_EQ(out[8]["scene"], "Classic_Level_1_1");
    EXPECT_EQ(out[8]["outcome"], "playing");
}

// The issue a player met: win, RETRY, win again, NEXT. The background load that RETRY replaced
// must not hold the second win's NEXT back.
TEST(SimRun, NextAfterARetryOfAWonLevelShowsTheFollowingLevel) {
    const std::string window = kWindow;
    // The same throw wins twice, since the restart brings the level back as it was. The first
    // state shows the retried level in play, the second where Next led half a second after the
    // press.
    const auto run = runSim("--content " + fixture("hud") + " run " +
                            writeScript("retry-next", "wait 0.5\nthrow 10\nwait 4\nclick " +
                                                          window + "/Restart Button\nwait 0.5\n"
                                                          "state\nthrow 10\nwait 4\nclick " +
                                                          window + "/Next Button\nwait 0.5\nstate\n"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 2u) << run.out;
    EXPECT_EQ(out[0]["scene"], "Classic_Level_1_1");
    EXPECT_EQ(out[0]["outcome"], "playing");
    EXPECT_EQ(out[1]["scene"], "Classic_Level_1_2");
    EXPECT_EQ(out[1]["outcome"], "playing");
}

TEST(SimRun, ActionsThatCannotBeCarriedOutExitWithTwo) {
    struct Case {
        const char* name;
        const char* script;
    };
    // The first script fails at its second action, after a wait that works; the others fail at
    // their first, on an unknown verb or a bad argument.
    for (const Case& c : {Case{"nowhere", "wait 0.2\nclick HUD/Nowhere\n"},
                          Case{"verb", "jump 3\n"}, Case{"key", "key Hyper\n"},
                          Case{"wait", "wait soon\n"}, Case{"focus", "focus elsewhere\n"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runSim("--content " + fixture("hud") + " run " + writeScript(c.name, c.script))
                      .exitCode,
                  2);
    }
    // `run` without a script file is refused with the same status.
    EXPECT_EQ(runSim("run").exitCode, 2);
}

}  // namespace
