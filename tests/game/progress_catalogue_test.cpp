#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../case_named.h"
#include "game/play/ScoreHandler.h"
#include "game/progress/SaveData.h"
#include "game/progress/SaveSystem.h"
#include "platform/core/log.h"
#include "progress_fixture.h"

using namespace platform;

namespace {

// Seven levels in two areas (four and three), as a player finds them on a fresh start.
class Catalogue : public testing::Test {
protected:
    void start() {
        world = std::make_unique<World>(rebound_test::gameContent("progress"));
        ASSERT_TRUE(world->scenes().loadSceneNow(0));
    }
    LevelManager& manager() { return *LevelManager::current; }
    std::shared_ptr<Level> level(std::size_t i) { return LevelManager::Levels().at(i); }
    void win(int throwsLeft) {
        ScoreHandler::curNumberOfThrows = throwsLeft;
        manager().LevelCompleted();
        LevelManager::currentLevel = LevelManager::nextLevel;
    }

    rebound_test::DataFolder data{"catalogue"};
    std::unique_ptr<World> world;
};

TEST_F(Catalogue, AFreshStartUnlocksOnlyTheFirstLevelAndOpensIt) {
    start();
    ASSERT_EQ(LevelManager::Levels().size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(level(i)->ID, static_cast<int>(i) + 2);
        EXPECT_EQ(level(i)->levelNumber, static_cast<int>(i) + 1);
        EXPECT_EQ(level(i)->locked, i != 0);
    }
    EXPECT_EQ(level(4)->levelName, "Classic_Level_2_1");
    world->frame(1.0f / 60);  // the level to resume loads at the end of the first frame
    EXPECT_EQ(world->scenes().activeSceneName(), "Classic_Level_1_1");
    EXPECT_EQ(LevelManager::levelCount, 1);  // its start was counted and saved
    EXPECT_TRUE(storage::fileExists(data.saveFile()));
}

struct NextCase {
    std::size_t won;
    const char* next;
    bool lastLevelWarning;
};

void PrintTo(const NextCase& c, std::ostream* os) { *os << "level " << c.won << " won"; }

class NextLevel : public Catalogue, public testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, FollowsTheNamesAndWraps) {
    start();
    LevelManager::currentLevel = level(GetParam().won);
    log::Capture capture;
    win(2);
    ASSERT_TRUE(LevelManager::currentLevel);
    EXPECT_EQ(LevelManager::currentLevel->levelName, GetParam().next);
    EXPECT_FALSE(LevelManager::currentLevel->locked);
    EXPECT_EQ(capture.contains("Last level"), GetParam().lastLevelWarning);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, NextLevel,
                         testing::Values(NextCase{1, "Classic_Level_1_3", false},
                                         NextCase{3, "Classic_Level_2_1", false},
                                         NextCase{6, "Classic_Level_1_1", true}),
                         rebound_test::CaseNamed());

TEST_F(Catalogue, StarsAreThrowsLeftClampedAndTheBestStays) {
    start();
    LevelManager::currentLevel = level(0);
    win(5);
    EXPECT_EQ(level(0)->result, 3);
    LevelManager::currentLevel = level(1);
    win(-1);
    EXPECT_EQ(level(1)->result, 0);
    EXPECT_TRUE(level(1)->completed);
    LevelManager::currentLevel = level(0);
    win(1);  // a worse replay
    EXPECT_EQ(level(0)->result, 3);
    EXPECT_EQ(LevelManager::levelCompleted, 3);
}

TEST_F(Catalogue, LevelLoopCountsPassesThroughTheWholeCatalogue) {
    start();
    LevelManager::currentLevel = level(0);
    for (int i = 0; i < 6; ++i) win(1);
    EXPECT_EQ(LevelManager::levelLoop, 1);
    win(1);  // the seventh win wraps: 7 >= 1 x 7
    EXPECT_EQ(LevelManager::levelLoop, 2);
    for (int i = 0; i < 7; ++i) win(1);  // 14 >= 2 x 7
    EXPECT_EQ(LevelManager::levelLoop, 3);
}

TEST_F(Catalogue, ReplaysDuringThePassCountTowardTheLoop) {
    start();
    LevelManager::currentLevel = level(0);
    for (int i = 0; i < 3; ++i) {  // three replays of the first level
        win(1);
        LevelManager::currentLevel = level(0);
    }
    for (int i = 0; i < 7; ++i) win(1);
    EXPECT_EQ(LevelManager::levelCompleted, 10);
    EXPECT_EQ(LevelManager::levelLoop, 2);
}

// Writes a save whose levels and last level are given, as an older or newer build would.
void writeSave(std::vector<std::shared_ptr<Level>> levels, std::shared_ptr<Level> last) {
    LevelManager::_levels = std::move(levels);
    LevelManager::nextLevel = std::move(last);
    LevelManager::levelCount = 40;
    LevelManager::levelCompleted = 12;
    LevelManager::levelLoop = 2;
    SaveSystem::SaveData();
    LevelManager::_levels.clear();
}

std::shared_ptr<Level> saved(int id, const std::string& name, int result, bool locked = false) {
    auto level = std::make_shared<Level>(id, name, id - 1, Enums::GameMode::Classic, locked);
    level->result = result;
    level->completed = result > 0;
    return level;
}

TEST_F(Catalogue, ASaveWithMoreLevelsThanTheBuildListKeepsWhatFits) {
    std::vector<std::shared_ptr<Level>> levels;
    for (int i = 0; i < 9; ++i)
        levels.push_back(saved(i + 2, "Classic_Level_9_" + std::to_string(i), 2));
    writeSave(levels, levels[8]);
    start();
    ASSERT_EQ(LevelManager::Levels().size(), 7u);
    EXPECT_EQ(level(6)->result, 2);
    EXPECT_EQ(level(6)->levelName, "Classic_Level_2_3");  // names come from the build list
    EXPECT_EQ(LevelManager::levelCount, 40);
    EXPECT_EQ(LevelManager::levelLoop, 2);
    // The last level's name is unknown and its place is past the catalogue: the first level.
    EXPECT_EQ(LevelManager::currentLevel, level(0));
}

TEST_F(Catalogue, ASaveWithFewerLevelsLeavesTheNewOnesFresh) {
    auto a = saved(2, "Classic_Level_1_1", 3), b = saved(3, "Classic_Level_1_2", 1);
    writeSave({a, b}, b);
    start();
    EXPECT_EQ(level(0)->result, 3);
    EXPECT_FALSE(level(1)->locked);
    EXPECT_TRUE(level(2)->locked);
    EXPECT_EQ(level(2)->result, 0);
    EXPECT_EQ(LevelManager::currentLevel, level(1));  // the catalogue's own entry
    EXPECT_EQ(LevelManager::nextLevel, level(1));
}

TEST_F(Catalogue, TheResumedLevelIsFoundByNameThenByPosition) {
    // A renamed level: the name is unknown, so its position decides.
    auto a = saved(2, "Classic_Level_1_1", 3), b = saved(3, "Old_Name", 0);
    writeSave({a, b}, b);
    start();
    EXPECT_EQ(LevelManager::currentLevel, level(1));
    world.reset();

    // The same name elsewhere in the list wins over the position.
    auto c = saved(2, "Classic_Level_2_2", 0);
    writeSave({c}, c);
    start();
    EXPECT_EQ(LevelManager::currentLevel, level(5));
    world->frame(1.0f / 60);
    EXPECT_EQ(world->scenes().activeSceneName(), "Classic_Level_2_2");
}

TEST_F(Catalogue, ASaveWithNoLastLevelResumesAtTheFirst) {
    writeSave({saved(2, "Classic_Level_1_1", 1)}, nullptr);
    start();
    EXPECT_EQ(LevelManager::currentLevel, level(0));
}

TEST_F(Catalogue, ASecondCatalogueChangesNothing) {
    start();
    world->frame(1.0f / 60);
    ASSERT_TRUE(world->scenes().loadSceneNow(0));  // the start-up scene opened again
    ASSERT_TRUE(world->scenes().loadScene("Classic_Level_1_1"));
    world->frame(1.0f / 60);
    world->frame(1.0f / 60);
    EXPECT_EQ(LevelManager::levelCount, 2);  // two level starts, each counted once
}

TEST_F(Catalogue, AWinLoadsTheNextLevelInTheBackgroundUntilThePlayerGoesOn) {
    start();
    world->frame(1.0f / 60);
    ScoreHandler::curNumberOfThrows = 2;
    GameManager::levelCompletedEvent.raise();
    for (int i = 0; i < 10; ++i) world->frame(1.0f / 60);
    EXPECT_EQ(world->scenes().activeSceneName(), "Classic_Level_1_1");  // held
    EXPECT_EQ(LevelManager::nextLevel->levelName, "Classic_Level_1_2");
    LevelManager::ActivateNextLevel(*world);
    for (int i = 0; i < 3; ++i) world->frame(1.0f / 60);
    EXPECT_EQ(world->scenes().activeSceneName(), "Classic_Level_1_2");
    EXPECT_EQ(LevelManager::currentLevel->levelName, "Classic_Level_1_2");
}

// A win, then a detour that loads another scene while the next level waits in the background,
// then a second win: the next-level button must still show the level after the one won.
struct DetourCase {
    const char* name;
    void (*detour)(World&);
    const char* secondWon;
    const char* shownNext;
};

void PrintTo(const DetourCase& c, std::ostream* os) { *os << c.name; }

class NextAfterADetour : public Catalogue, public testing::WithParamInterface<DetourCase> {};

TEST_P(NextAfterADetour, ShowsTheFollowingLevel) {
    start();
    world->frame(1.0f / 60);
    const auto win = [&] {
        ScoreHandler::curNumberOfThrows = 2;
        GameManager::levelCompletedEvent.raise();
        rebound_test::runFor(*world, 0.2f);
    };
    win();
    GetParam().detour(*world);
    rebound_test::runFor(*world, 0.2f);
    ASSERT_EQ(world->scenes().activeSceneName(), GetParam().secondWon);
    win();
    LevelManager::ActivateNextLevel(*world);
    rebound_test::runFor(*world, 0.1f);
    EXPECT_EQ(world->scenes().activeSceneName(), GetParam().shownNext);
    EXPECT_EQ(LevelManager::currentLevel->levelName, GetParam().shownNext);
}

INSTANTIATE_TEST_SUITE_P(
    Detours, NextAfterADetour,
    testing::Values(
        DetourCase{"Retry", [](World& w) { LevelManager::Restart(w); }, "Classic_Level_1_1",
                   "Classic_Level_1_2"},
        // The menu's play button opens the current level, which the visit moved on.
        DetourCase{"MenuVisit",
                   [](World& w) {
                       LevelManager::ToMenuScene(w);
                       rebound_test::runFor(w, 0.2f);
                       ASSERT_TRUE(w.scenes().loadScene(LevelManager::currentLevel->levelName));
                   },
                   "Classic_Level_1_2", "Classic_Level_1_3"}),
    rebound_test::CaseNamed());

}  // namespace
