#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../scratch_dir.h"
#include "game/play/GameManager.h"
#include "game/play/ScoreHandler.h"
#include "game/play/UIMain.h"
#include "game/progress/LevelManager.h"
#include "game/progress/OpenLevel.h"
#include "platform/app/app.h"
#include "platform/ui/graphic.h"
#include "progress_fixture.h"

namespace {

namespace fs = std::filesystem;

// The HUD fixture's start-up scene, menu and two levels, and a third level whose scene does not
// load, started on a fresh save: its catalogue has asked for the level to resume, the first.
class StartedGame {
public:
    StartedGame() {
        const fs::path hud = fs::canonical(fs::path(REBOUND_TEST_FIXTURES) / "hud");
        for (const auto& entry : fs::directory_iterator(hud))
            if (entry.path().filename() != "build.json")
                fs::create_symlink(fs::canonical(entry.path()), content / entry.path().filename());
        std::ofstream(content / "build.json")
            << R"({"scenes": ["scenes/Startup.json", "scenes/Menu.json",
                "scenes/Classic_Level_1_1.json", "scenes/Classic_Level_1_2.json",
                "broken/Classic_Level_1_3.json"]})";
        fs::create_directories(content / "broken");
        std::ofstream(content / "broken" / "Classic_Level_1_3.json")
            << R"({"objects": [{"template": "NoSuchTemplate"}]})";

        platform::AppOptions options;
        options.content = content.path();
        options.dataDir = data.path();
        options.registerComponents = registerGameComponents;
        options.soundDevice = false;
        world = platform::createWorld(options);
        started = world->scenes().loadSceneNow(0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(1.0f / 60);
    }
    std::string title() const { return UIMain::current->_levelNumberText->text; }

    rebound_test::ScratchDir content{"rebound-open-level"};
    rebound_test::DataFolder data{"open-level-test"};
    std::unique_ptr<platform::World> world;
    bool started = false;
};

// Opened from outside the frame, a level is the catalogue's level being played: the resume load
// the start-up scene asked for does not replace it, the HUD shows its number and its win is
// recorded against it.
TEST(OpenLevel, ALevelOpensNumberedAndWonAsItself) {
    struct Case {
        const char* name;
        const char* level;
        const char* title;
        int position;  // in the catalogue
    };
    for (const Case& c :
         {Case{"a level after the one to resume", "Classic_Level_1_2", "LEVEL 02", 1},
          Case{"the level to resume itself", "Classic_Level_1_1", "LEVEL 01", 0}}) {
        SCOPED_TRACE(c.name);
        StartedGame game;
        ASSERT_TRUE(game.started);
        std::string why;
        ASSERT_TRUE(openLevel(*game.world, c.level, &why)) << why;
        game.frames(2);
        EXPECT_EQ(game.world->activeScene().name(), c.level);
        EXPECT_EQ(game.title(), c.title);
        ASSERT_TRUE(LevelManager::currentLevel);
        EXPECT_EQ(LevelManager::currentLevel->levelName, c.level);

        ScoreHandler::curNumberOfThrows = 2;
        GameManager::levelCompletedEvent.raise();
        game.frames(3);
        const auto& levels = LevelManager::Levels();
        ASSERT_EQ(levels.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(levels[i]->completed, i == c.position) << i;
        EXPECT_EQ(levels[c.position]->result, 2);
    }
}

// What cannot be opened changes nothing: the level being played stays, and the start-up scene
// goes on to the level to resume.
TEST(OpenLevel, WhatCannotBeOpenedChangesNothing) {
    StartedGame game;
    ASSERT_TRUE(game.started);
    struct Case {
        const char* name;
        const char* says;
    };
    for (const Case& c : {Case{"Nowhere", "no level \"Nowhere\" in the build list"},
                          Case{"Menu", "\"Menu\" is not a level of the catalogue"},
                          Case{"Classic_Level_1_3", "level \"Classic_Level_1_3\" does not load"}}) {
        SCOPED_TRACE(c.name);
        const auto before = LevelManager::currentLevel;
        std::string why;
        EXPECT_FALSE(openLevel(*game.world, c.name, &why));
        EXPECT_EQ(why, c.says);
        EXPECT_EQ(LevelManager::currentLevel, before);
        EXPECT_EQ(LevelManager::nextLevel, before);
        EXPECT_EQ(game.world->activeScene().buildIndex(), 0);
    }
    game.frames(1);
    EXPECT_EQ(game.world->activeScene().name(), "Classic_Level_1_1");
    EXPECT_EQ(game.title(), "LEVEL 01");
}

}  // namespace
