/*
 * Plays through the rules of a level: counting enemies, granting throws, completing after a delay,
 * losing once and cancelling on a reload. Scene 0 is the start-up scene, 1 the menu and 2 the
 * level. The manager from start-up lives on across scene loads, and listeners added in SetUp count
 * its events. The final tests build a manager alone in an empty world to check its frame-time
 * display.
 */
#include <gtest/gtest.h>

#include "../case_named.h"
#include "game/GameState.h"
#include "game/play/GameManager.h"
#include "game/play/ScoreHandler.h"
#include "game_fixture.h"

using namespace platform;

namespace {

class LevelPlay : public testing::Test {
protected:
    // Scene 0 has to load before the level, since the surviving manager comes from it. Game state
    // outlives a fixture, so it is reset here and again in TearDown to keep tests apart.
    void SetUp() override {
        resetGameState();
        ASSERT_TRUE(world.scenes().loadSceneNow(0));
        ASSERT_TRUE(world.scenes().loadSceneNow(2));
        listenTo(GameManager::levelCompletedEvent, completed);
        listenTo(GameManager::gameOverEvent, gameOvers);
        listenTo(GameManager::levelLeave, leaves);
        world.frame(0);
    }
    void listenTo(Event<>& event, int& counter) {
        event.add([&counter] { ++counter; }, keepAlive);
    }
    void TearDown() override { resetGameState(); }
    GameManager& manager() { return *GameManager::current; }

    World world{rebound_test::gameContent("play")};
    std::shared_ptr<int> keepAlive = std::make_shared<int>();
    int completed = 0, gameOvers = 0, leaves = 0;
};

TEST_F(LevelPlay, ALevelCountsItsActiveEnemiesAndGrantsOrdinaryPlusExtraThrows) {
    EXPECT_EQ(manager().EnemyCount(), 2);  // the inactive one does not count
    EXPECT_EQ(ScoreHandler::curNumberOfThrows, 4);
    EXPECT_EQ(ScoreHandler::Throws(), 3);
    EXPECT_EQ(ScoreHandler::ExtraThrows(), 1);
    // The level's own manager gave way to the one that survives from the start-up scene.
    world.frame(0);
    EXPECT_EQ(world.findAllWithTag("Untagged").size(), 2u);  // Game and Score only
}

TEST_F(LevelPlay, TwoDeathsInOneFrameCompleteTheLevelOnceAfterTheDelay) {
    GameManager::EnemyIsDead();
    // One of the two enemies is still alive, so no completion is scheduled yet.
    EXPECT_FALSE(manager().isInvoking("LevelCompleted"));
    GameManager::EnemyIsDead();
    // The delay is one second: nothing has happened at 0.95, and at 1.05 the level is complete.
    rebound_test::runFor(world, 0.95f);
    EXPECT_EQ(completed, 0);
    rebound_test::runFor(world, 0.1f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(manager()._isVictory);
    GameManager::GameOver();  // the last shield ending after the win changes nothing
    EXPECT_EQ(gameOvers, 0);
}

TEST_F(LevelPlay, ADeathInSlowMotionCompletesOneRealSecondLater) {
    // At this scale 1.05 real seconds are 0.315 seconds of game time. A delay in game time would
    // need about 3.3 real seconds, and the second check would fail.
    world.time().timeScale = 0.3f;
    GameManager::EnemyIsDead();
    GameManager::EnemyIsDead();
    rebound_test::runFor(world, 0.95f);
    EXPECT_EQ(completed, 0);
    rebound_test::runFor(world, 0.1f);
    EXPECT_EQ(completed, 1);
}

TEST_F(LevelPlay, ASceneLoadCancelsAPendingCompletionAndClearsTheVictory) {
    GameManager::EnemyIsDead();
    GameManager::EnemyIsDead();
    ASSERT_TRUE(world.scenes().loadScene(2));  // a restart
    // Two seconds is well past the one-second delay, so a completion that survived the load would
    // have fired.
    rebound_test::runFor(world, 2);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(manager()._isVictory);
    EXPECT_EQ(manager().EnemyCount(), 2);

    // Sets the flag by hand, to show that the load clears it even with no completion pending.
    manager()._isVictory = true;
    ASSERT_TRUE(world.scenes().loadScene(2));
    world.frame(0);
    EXPECT_FALSE(manager()._isVictory);
}

TEST_F(LevelPlay, GameOverIsRaisedOncePerLevelUnlessTheLevelWasWon) {
    GameManager::GameOver();
    GameManager::GameOver();
    EXPECT_EQ(gameOvers, 1);
    ASSERT_TRUE(world.scenes().loadScene(2));  // a restart plays the level anew
    world.frame(0);
    GameManager::GameOver();
    EXPECT_EQ(gameOvers, 2);
}

TEST_F(LevelPlay, QuittingRaisesLevelLeaveOutsideTheMenu) {
    world.quit();
    EXPECT_EQ(leaves, 1);
    ASSERT_TRUE(world.scenes().loadSceneNow(1));
    // The count stays at 1 because scene 1 is the menu.
    world.quit();
    EXPECT_EQ(leaves, 1);
}

struct OverlayCase {
    float frameSeconds;
    const char* text;
    bool green;
};

void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.text; }

class FrameTimeOverlay : public testing::TestWithParam<OverlayCase> {};

TEST_P(FrameTimeOverlay, ShowsMillisecondsAndFramesPerSecond) {
    World world;
    auto& manager = world.createObject("Game").addComponent<GameManager>();
    // Set directly, so no smoothing takes part. 1/30 gives 33.3 ms and 30 fps; 1/60 is not yet
    // green, 1/120 is.
    manager.deltaTime = GetParam().frameSeconds;
    const auto label = manager.frameTimeLabel(1080, 1920);
    EXPECT_EQ(label.text, GetParam().text);
    EXPECT_EQ(label.color.g == 1, GetParam().green);
    EXPECT_EQ(label.color.r == 1, !GetParam().green);
    EXPECT_EQ(label.fontSize, 76);
    EXPECT_EQ(label.rect.height, 38);
    EXPECT_EQ(label.rect.width, 1080);
}

INSTANTIATE_TEST_SUITE_P(SteadyRates, FrameTimeOverlay,
                         testing::Values(OverlayCase{1.0f / 30, "33.3 ms (30 fps)", false},
                                         OverlayCase{1.0f / 120, "8.3 ms (120 fps)", true},
                                         OverlayCase{1.0f / 60, "16.7 ms (60 fps)", false}),
                         rebound_test::CaseNamed());

TEST(FrameTime, SmoothsTheRealFrameDuration) {
    World world;
    auto& manager = world.createObject("Game").addComponent<GameManager>();
    world.time().timeScale = 0.3f;  // real time, whatever the game's speed
    // The smoothed value needs many frames to settle within 1e-4. Scaled time would settle near
    // 0.01 instead of 0.0333.
    for (int i = 0; i < 400; ++i) world.frame(1.0f / 30);
    EXPECT_NEAR(manager.deltaTime, 1.0f / 30, 1e-4);
}

}  // namespace
