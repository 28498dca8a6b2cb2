/*
 * Plays the game in two processes on one data folder and checks whose progress reaches the disk.
 * The child process starts first and so owns the folder; the test process joins as the second
 * copy. Single letters sent between them fix the order: the owner is ready, the second has read
 * the save, the owner's wins are written, the owner may quit. Only after the owner has exited are
 * the save, the coins and the notice to the player checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "../child_process.h"
#include "../scratch_dir.h"
#include "game/GameComponents.h"
#include "game/GameState.h"
#include "game/progress/SaveStream.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage.h"
#include "platform/ui/overlay.h"
#include "tools/sim/play_run.h"

namespace {

using rebound_test::ChildProcess;

platform::AppOptions samplesOn(const std::filesystem::path& data) {
    platform::AppOptions options;
    options.content = std::string(REBOUND_TEST_FIXTURES) + "/samples";
    options.dataDir = data;
    options.registerComponents = registerGameComponents;
    options.soundDevice = options.mixSound = false;
    return options;
}

// A run that gave no report counts as not won, and the level count must match exactly, so a plan
// that stops early fails too.
bool won(const std::optional<nlohmann::json>& report, std::size_t levels) {
    return report && (*report)["outcome"] == "won" && (*report)["levels_played"].size() == levels;
}

// Two copies of the game on one data folder, each winning levels: the second starts, and reads
// the save, while the first plays; the first wins two levels, then the second wins one. The first
// copy owns the folder and keeps every win; the second plays on without saving and says so.
TEST(TwoCopies, TheCopyThatOwnsTheFolderKeepsEveryWin) {
    const rebound_test::ScratchDir scratch("rebound-two-copies");
    const auto data = scratch / "data";
    replay::Replay firstTwoLevels;
    firstTwoLevels.throws = {{-52.5f, {}}, {54, {}}};
    replay::Replay thirdLevel;
    thirdLevel.level = "Classic_Level_1_3";
    thirdLevel.throws = {{11, {}}};

    ChildProcess owner([&](ChildProcess& self) {
        resetGameState();
        auto world = platform::createWorld(samplesOn(data));
        self.tell('r');
        // The owner waits here until the second copy has read the save, so that its wins come
        // after that read and the second copy holds outdated progress.
        if (!self.heard('g')) return 1;
        std::string error;
        const bool wins = won(sim::playPlan(*world, firstTwoLevels, error), 2);
        // The wins must be on disk before the letter goes out, as the second copy starts to play
        // on receiving it.
        platform::storage::finishWrites();
        self.tell('w');
        // The owner stays alive until told to quit, so the folder is still in use during the whole
        // run of the second copy. After a failed run it exits with 1 without waiting.
        return wins && self.heard('q') ? 0 : 1;
    });
    // Without this wait the test process might open the folder first and become the owner itself.
    ASSERT_TRUE(owner.heard('r'));

    platform::log::Capture capture;
    resetGameState();
    auto world = platform::createWorld(samplesOn(data));
    ASSERT_TRUE(world->scenes().loadSceneNow(0));  // the start-up scene reads the save
    owner.tell('g');
    ASSERT_TRUE(owner.heard('w'));
    std::string error;
    EXPECT_TRUE(won(sim::playPlan(*world, thirdLevel, error), 1)) << error;
    platform::storage::finishWrites();
    owner.tell('q');
    // The status is 0 only if both levels were won and every letter arrived, so the checks below
    // rest on a completed run.
    ASSERT_EQ(owner.exitStatus(), 0);

    const auto saved = save_stream::decode(*platform::storage::readFile(data / "save.data"));
    ASSERT_TRUE(saved.data) << saved.error;
    const auto& levels = saved.data->levels;
    ASSERT_GE(levels.size(), 3u);
    EXPECT_TRUE(levels[0]->completed && levels[1]->completed);
    // Three stars for each of the two levels make 6.
    EXPECT_EQ(levels[0]->result + levels[1]->result, 6);
    EXPECT_FALSE(levels[2]->completed);
    EXPECT_EQ(saved.data->levelCompleted, 2);
    EXPECT_EQ(platform::Settings(data / "settings.json").getInt("QUARN_COINS"), 600)
        << "the owner's coins for two three-star wins";

    const std::string notice =
        "Another copy of Rebound is using " + data.string() + ": this one will not save progress";
    const auto lines = capture.lines();
    // Other lines may be logged as well, so the notice is counted: it must appear once, not again
    // with each save that is held back.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), notice), 1);
    bool shown = false;
    for (const auto& label : platform::Overlay::of(*world).labels()) shown |= label.text == notice;
    EXPECT_TRUE(shown) << "the player is told on screen";

    // The world goes first, while the folder and the static game state it worked with are still
    // set; both are then reset for later tests in this process.
    world.reset();
    platform::storage::setDataDir({});
    resetGameState();
}

}  // namespace
