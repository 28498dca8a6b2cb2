/*
 * Exercises the level-select window through a built menu, the rule that centres a short last line
 * of buttons, and the parsing of area assets. The window tests follow one order: fill the static
 * catalogue, open the menu on it, then press buttons or run frames and compare the scene, the
 * texts and LevelManager's current and next level. That catalogue is shared static state, so a
 * test that opens the menu more than once fills it again first. The last-line tests skip the menu
 * and run the spawner's routine on a grid of their own, and the asset test needs no world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/progress/LevelArea.h"
#include "game/progress/LevelButton.h"
#include "game/progress/LevelSpawner.h"
#include "game/progress/SelectLevelMenu.h"
#include "menu_fixture.h"
#include "platform/core/json_reader.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "../test_world.h"

using namespace platform;

namespace {

constexpr const char* kContent = "Canvas/LevelSelect/Scroll/Content";
// The number colour expected on buttons of open and locked levels; finished levels turn the number
// white.
constexpr Color kTemplateNumberColour{0.25f, 0.27f, 0.33f, 1};

class LevelSelect : public testing::Test {
protected:
    // The buttons of the area panel `area` (from 0, top to bottom), in creation order.
    std::vector<Object*> buttons(std::size_t area = 0) {
        // Looked up anew on each call, so a test that opens the menu again gets the buttons of
        // that opening. Area panels are taken by position under the content, and each child of a
        // panel's Background counts as a button.
        Object* content = menu.find(kContent);
        EXPECT_EQ(content->childCount(), 5u) << "one panel for each of the menu's areas";
        Object* background = content->child(area)->find("Background");
        std::vector<Object*> found;
        for (std::size_t i = 0; i < background->childCount(); ++i)
            found.push_back(background->child(i));
        return found;
    }
    rebound_test::MenuWorld menu{"level-select"};
};

TEST_F(LevelSelect, EachButtonShowsItsLevelsState) {
    // Levels 1 to 3 finished with 0, 2 and 3 stars, level 4 open, the rest locked.
    rebound_test::MenuWorld::catalogue(8, 3);
    // The catalogue call leaves its finished levels without stars, which the first case relies on;
    // these two results are set before the menu opens on them.
    LevelManager::_levels[1]->Complete(2);
    LevelManager::_levels[2]->Complete(3);
    menu.open(1);
    const auto all = buttons();
    ASSERT_EQ(all.size(), 8u);
    struct Case {
        int index;
        const char* face;
        bool whiteNumber;
        std::vector<bool> stars;
        bool pressable;
    };
    for (const Case& c : {
             // The star objects are alternatives, not a running count: a result of 2 shows Stars2
             // alone and a result of 3 shows Stars3 alone, while a finished level with 0 shows
             // none.
             Case{0, "menu/level_finished", true, {false, false, false}, true},
             Case{1, "menu/level_finished", true, {false, true, false}, true},
             Case{2, "menu/level_finished", true, {false, false, true}, true},
             Case{3, "menu/level_open", false, {false, false, false}, true},
             Case{4, "menu/level_locked", false, {false, false, false}, false},
             Case{7, "menu/level_locked", false, {false, false, false}, false},
         }) {
        SCOPED_TRACE(c.index);
        Object& b = *all[c.index];
        const auto& button = *b.getComponent<LevelButton>();
        // Compares shared pointers, so the button must hold the catalogue's own entry and not an
        // equal copy.
        EXPECT_EQ(button._level, LevelManager::_levels[c.index]);
        EXPECT_EQ(b.find("Face")->getComponent<Image>()->sprite, c.face);
        const Text& number = *b.find("Face/Number")->getComponent<Text>();
        EXPECT_EQ(number.text, std::to_string(c.index + 1));
        EXPECT_EQ(number.color, c.whiteNumber ? Color::white() : kTemplateNumberColour);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(b.find("Face/Stars" + std::to_string(k + 1))->activeSelf(), c.stars[k]) << k;
        EXPECT_EQ(b.getComponent<Button>()->isInteractable(), c.pressable);
    }
}

// A press through the pointer at the centre of `button` on the screen.
void tap(rebound_test::MenuWorld& menu, Object& button) {
    // Scrolling or a fresh opening can move the button, so the layout is brought up to date before
    // its rectangle is read.
    UiSystem::of(menu.world()).layout();
    const Rect r = button.getComponent<RectTransform>()->screenRect();
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    Input& input = menu.world().input();
    // Press and release get a frame each, so the UI sees the button go down before it sees it come
    // up at the same point.
    input.beginFrame();
    input.pressMouse(0, centre);
    menu.frame();
    input.beginFrame();
    input.releaseMouse(0, centre);
    menu.frame();
}

TEST_F(LevelSelect, ALockedButtonShowsItsLockAndShakesWhenTapped) {
    rebound_test::MenuWorld::catalogue(8, 2);
    menu.open(1);
    const auto all = buttons();
    // With two levels finished, indexes 0 and 1 are done and index 2 is open, so locks start at
    // index 3.
    for (int i : {0, 2, 3, 7}) EXPECT_EQ(all[i]->find("Face/Lock")->activeSelf(), i > 2) << i;

    auto& face = *all[5]->find("Face")->getComponent<RectTransform>();
    int refused = 0;
    all[5]->getComponent<Button>()->onRefused.add([&] { ++refused; });
    tap(menu, *all[5]);
    EXPECT_EQ(refused, 1);
    float farthest = 0;
    for (int i = 0; i < 60; ++i) {
        // Keeps the largest sideways offset over the 60 frames, because a shake swings both ways
        // and one sample could fall on a crossing of zero.
        farthest = std::max(farthest, std::abs(face.anchoredPosition().x));
        menu.frame();
    }
    EXPECT_GT(farthest, 5) << "the face shook";
    // An exact comparison: the shake has to put the face back at its resting place, not merely
    // near it, or repeated taps could let it drift.
    EXPECT_EQ(face.anchoredPosition().x, 0) << "and came back to rest";
    EXPECT_EQ(menu.world().scenes().activeSceneName(), "Menu");

    tap(menu, *all[1]);  // an open level takes the press, with no shake
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(menu.world().scenes().activeSceneName(), "Classic_Level_1_2");
}

// A level whose scene is not in the build list (a save from another build): the choice is refused
// with the scene manager's line, and the catalogue stays on the level it was on.
TEST_F(LevelSelect, ChoosingALevelWhoseSceneIsMissingLeavesTheCatalogueWhereItWas) {
    rebound_test::MenuWorld::catalogue(8, 2);
    menu.open(1);
    auto& button = *buttons()[1]->getComponent<LevelButton>();
    // Starts listening before the choice, so that the refusal's line is caught.
    log::Capture capture;
    button.ChooseLevel("Classic_Level_9_9");
    EXPECT_TRUE(capture.contains("\"Classic_Level_9_9\": not in the build list"));
    // Stops the test if either pointer is null, since both are dereferenced next.
    ASSERT_TRUE(LevelManager::currentLevel && LevelManager::nextLevel);
    EXPECT_EQ(LevelManager::currentLevel->levelName, "Classic_Level_1_1");
    EXPECT_EQ(LevelManager::nextLevel->levelName, "Classic_Level_1_1");
    // Gives a load that was wrongly requested a frame in which to happen before the scene is
    // checked.
    menu.frame();
    EXPECT_EQ(menu.world().scenes().activeSceneName(), "Menu");
}

TEST_F(LevelSelect, PressingAnUnlockedButtonOpensItsLevel) {
    struct Case {
        int index;
        bool opens;
    };
    // With two levels finished, index 5 is locked and index 2 is the open one. The catalogue and
    // menu are rebuilt for each case, so the second does not start from what the first left
    // behind.
    for (const Case& c : {Case{5, false}, Case{2, true}}) {
        SCOPED_TRACE(c.index);
        rebound_test::MenuWorld::catalogue(8, 2);
        menu.open(1);
        // As after a won level: the catalogue had moved on to another level.
        LevelManager::currentLevel = LevelManager::_levels[0];
        // Current and next start on indexes 0 and 1, neither of which is a chosen level, so a
        // match afterwards can only come from the press.
        LevelManager::nextLevel = LevelManager::_levels[1];
        // Clicks the button component directly, with no pointer or layout involved; a locked level
        // must be refused on this path too.
        buttons()[c.index]->getComponent<Button>()->click();
        menu.frame();
        const auto& chosen = LevelManager::_levels[c.index];
        EXPECT_EQ(menu.world().scenes().activeSceneName(),
                  c.opens ? chosen->levelName : std::string("Menu"));
        // An accepted press moves both pointers to the chosen level, although they differed
        // before; a refused one leaves both away from it.
        EXPECT_EQ(LevelManager::currentLevel == chosen, c.opens);
        EXPECT_EQ(LevelManager::nextLevel == chosen, c.opens);
    }
}

TEST_F(LevelSelect, TheMenuBuildsTheAreaFromItsAssetAndScrollsToTheTop) {
    rebound_test::MenuWorld::catalogue(8);
    menu.open(1);
    Object& area = *menu.find(kContent)->child(0);
    EXPECT_EQ(area.find("Background")->getComponent<Image>()->sprite, "menu/area_1");
    const auto all = buttons();
    ASSERT_EQ(all.size(), 8u);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->find("Face/Number")->getComponent<Text>()->text, std::to_string(i + 1));
    // 8 in 3 columns leaves two on the last line: the grid keeps them where it put them.
    EXPECT_TRUE(area.find("Background")->getComponent<GridLayout>()->enabled());
    menu.frame();
    auto& content = menu.get<RectTransform>(kContent);
    // At the top of the list the content lies half its own height below its parent's origin: a
    // height of 1000 gives y = -500.
    EXPECT_FLOAT_EQ(content.object().localPosition().y, -0.5f * content.size().y);
}

// A drag of the pointer from `from` to `to` (screen pixels) in small steps, a frame each.
void drag(rebound_test::MenuWorld& menu, Vec2 from, Vec2 to) {
    Input& input = menu.world().input();
    input.beginFrame();
    input.pressMouse(0, from);
    menu.frame();
    // Ten equal moves, the last exactly on `to`, so the release adds no jump. From y = 100 to y =
    // 600 the first move reaches 150. With the press and the release a drag takes 12 frames.
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        input.beginFrame();
        input.moveMouse(from + (to - from) * (static_cast<float>(i) / kSteps));
        menu.frame();
    }
    input.beginFrame();
    input.releaseMouse(0, to);
    menu.frame();
}

TEST_F(LevelSelect, TheFiveAreasScrollIntoViewUnderTheFinger) {
    // 39 finished levels leave the fortieth open, which the tap at the end needs: a locked last
    // button would refuse it.
    rebound_test::MenuWorld::catalogue(40, 39);
    menu.open(1);
    for (std::size_t area = 0; area < 5; ++area) {
        const auto all = buttons(area);
        ASSERT_EQ(all.size(), 8u) << area;
        // Numbers run on from one area to the next: the last button reads 8 in the first area and
        // 40 in the fifth.
        EXPECT_EQ(all.back()->find("Face/Number")->getComponent<Text>()->text,
                  std::to_string(8 * area + 8));
    }
    Object* content = menu.find(kContent);
    EXPECT_EQ(content->child(4)->find("Background")->getComponent<Image>()->sprite, "menu/area_5");

    const Rect view = menu.get<RectTransform>("Canvas/LevelSelect/Scroll").screenRect();
    // Lays out and measures again on each call, because the button moves while the view stays put.
    // Both the lower and upper edges must be inside, so a button cut by the border does not count.
    auto lastButtonOnScreen = [&] {
        UiSystem::of(menu.world()).layout();
        const Rect r = buttons(4).back()->getComponent<RectTransform>()->screenRect();
        return r.y >= view.y && r.y + r.height <= view.y + view.height;
    };
    // The button has to start out of view, or finding it there later would prove nothing about
    // scrolling.
    EXPECT_FALSE(lastButtonOnScreen());
    // Flick up again and again: the list comes to rest with its end in view, and no further.
    const Vec2 low{view.x + view.width / 2, view.y + 0.2f * view.height};
    // Each flick covers 60% of the view's height and keeps 20% away from either edge, so the press
    // and release both land inside the view.
    const Vec2 high{low.x, view.y + 0.8f * view.height};
    for (int flick = 0; flick < 12; ++flick) drag(menu, low, high);
    // Lets the motion left over from the last flick die out before the position is read.
    for (int i = 0; i < 120; ++i) menu.frame();
    EXPECT_TRUE(lastButtonOnScreen());
    // The last open level takes a press where it now shows.
    tap(menu, *buttons(4).back());
    EXPECT_EQ(LevelManager::currentLevel->levelName, "Classic_Level_5_8");
}

TEST_F(LevelSelect, TheProgressTextsAreTheVisitsFigures) {
    struct Case {
        int finished, stars, coins;
        const char* starsText;
        const char* levelsText;
        const char* moneyText;
    };
    // The star figure is the sum over finished levels: 3 levels with 2 stars give 6, and 8 with 3
    // give 24. Coins below a thousand show whole, while 15300 is shortened to 15.3K.
    for (const Case& c : {Case{0, 0, 0, "0", "0/8", "0"}, Case{3, 2, 15300, "6", "3/8", "15.3K"},
                          Case{8, 3, 999, "24", "8/8", "999"}}) {
        SCOPED_TRACE(c.starsText);
        rebound_test::MenuWorld::catalogue(8, c.finished, c.stars);
        menu.open(1, c.coins);
        auto text = [&](const char* name) {
            return menu.get<Text>(std::string("Canvas/LevelSelect/Progress/") + name).text;
        };
        EXPECT_EQ(text("Stars"), c.starsText);
        EXPECT_EQ(text("Levels"), c.levelsText);
        EXPECT_EQ(text("Money"), c.moneyText);
        // Showing the window again in the same visit keeps the figures.
        Quarn::CoinManager::Instance->AddCoins(5000);
        Object& window = *menu.find("Canvas/LevelSelect");
        // The balance has just grown by 5000, so a window that read it again on being enabled
        // would show another figure.
        window.setActive(false);
        window.setActive(true);
        menu.frame();
        EXPECT_EQ(text("Money"), c.moneyText);
    }
}

TEST_F(LevelSelect, ClosingPlaysTheHideAnimationThenDisablesTheWindow) {
    rebound_test::MenuWorld::catalogue(8);
    menu.open(1);
    Object& window = *menu.find("Canvas/LevelSelect");
    // Lets the opening play out first, so the close starts from a settled window.
    for (int i = 0; i < 60; ++i) menu.frame();
    ASSERT_TRUE(window.activeSelf());
    menu.get<Button>("Canvas/LevelSelect/Back").click();
    // Waits at most 30 frames and stops as soon as the window is off, so a hide that never ends
    // fails the check below instead of hanging.
    for (int i = 0; i < 30 && window.activeSelf(); ++i) menu.frame();
    EXPECT_FALSE(window.activeSelf());
}

// The last line of an area's grid, on buttons that a grid of `columns` placed.
class LastLine : public testing::Test {
protected:
    // The x position of each button as the grid placed it and again after the routine has had one
    // frame, and whether the grid is still enabled then.
    struct Result {
        std::vector<float> before, after;
        bool gridOn = true;
    };
    Result run(int count, int columns) {
        // Each call builds another canvas in the same world and keeps the returned references, so
        // repeated names from earlier cases do not matter.
        Object& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        Object& panel = world.createObject("Area", &canvas);
        panel.addComponent<RectTransform>().setSizeDelta({1000, 1000});
        auto& grid = panel.addComponent<GridLayout>();
        grid.setConstraintCount(columns);
        // Cells of 200 with gaps of 20 put neighbouring columns 220 panel units apart.
        grid.setCellSize({200, 200});
        grid.setSpacing({20, 20});
        std::vector<Ref<Object>> buttons;
        for (int i = 0; i < count; ++i) {
            Object& b = world.createObject("Button", &panel);
            b.addComponent<RectTransform>();
            buttons.push_back(b.ref());
        }
        auto& spawner = world.createObject("Spawner").addComponent<LevelSpawner>();
        // Must equal the grid's column count, since the spawner works out the last line from its
        // own value.
        spawner._horizontalChildsCount = columns;
        spawner.startRoutine(spawner.CentralizeIncompleteLine(buttons, count, Ref(&grid)));
        Result r;
        // The routine is already started here, yet `before` must still hold the grid's places: the
        // move has to wait for the frame that follows.
        UiSystem::of(world).layout();
        for (auto& b : buttons) r.before.push_back(b->position().x);
        world.frame(1.0f / 60);
        UiSystem::of(world).layout();
        for (auto& b : buttons) r.after.push_back(b->position().x);
        r.gridOn = grid.enabled();
        return r;
    }
    rebound_test::TestWorld world;
};

TEST_F(LastLine, AShortLastLineMovesToTheMiddleColumns) {
    struct Case {
        int count, columns;
        std::vector<std::pair<int, int>> moves;  // button, the button whose column it takes
    };
    // A remainder moves right by half of the empty columns. 7 in 3 leaves one button and two empty
    // columns, so button 6 takes column 1; 6 in 4 leaves two and two, so buttons 4 and 5 take
    // columns 1 and 2.
    for (const Case& c : {Case{7, 3, {{6, 1}}}, Case{4, 3, {{3, 1}}}, Case{6, 4, {{4, 1}, {5, 2}}},
                          Case{10, 4, {{8, 1}, {9, 2}}}}) {
        SCOPED_TRACE(std::to_string(c.count) + " in " + std::to_string(c.columns));
        const Result r = run(c.count, c.columns);
        // The grid has to be off after a move, as an enabled one would put the buttons back in the
        // first columns at the next layout.
        EXPECT_FALSE(r.gridOn);
        for (int i = 0; i < c.count; ++i) {
            float want = r.before[i];
            // The first `columns` entries of `before` are the top line, so before[column] is that
            // column's x.
            for (const auto& [moved, column] : c.moves)
                if (moved == i) want = r.before[column];
            EXPECT_FLOAT_EQ(r.after[i], want) << i;
        }
        // Makes sure that the columns really differ in x, without which the comparisons above
        // would hold with no move at all.
        EXPECT_NE(r.after[c.moves[0].first], r.before[c.moves[0].first]);
    }
}

TEST_F(LastLine, OtherLinesStayAsTheGridPlacedThem) {
    // Three reasons to stay: the last line is full (9 in 3), the number of empty columns is odd so
    // no column is the middle one (7 in 4 leaves one, 5 in 4 leaves three), or there is no full
    // line above (2 in 4, 1 in 3).
    for (auto [count, columns] :
         {std::pair{9, 3}, {8, 4}, {7, 4}, {5, 4}, {3, 3}, {2, 4}, {1, 3}, {5, 5}}) {
        SCOPED_TRACE(std::to_string(count) + " in " + std::to_string(columns));
        const Result r = run(count, columns);
        EXPECT_TRUE(r.gridOn);
        EXPECT_EQ(r.after, r.before);
    }
}

TEST(LevelAreaAsset, ReadsEveryKeyAndNamesTheBadOne) {
    platform::JsonReader read("");
    auto area = LevelArea::fromJson(
        Json::parse(R"({"levelButtonPrefab": "LevelButton", "backgroundImage": "menu/area_2",
                        "areaIndex": 2, "levelsCount": 6, "gameMode": "Classic",
                        "materials": {"Floor": "FloorSand"}, "music": "area2"})"),
        read);
    ASSERT_TRUE(area) << read.error();
    EXPECT_EQ(area->levelButtonPrefab, "LevelButton");
    EXPECT_EQ(area->backgroundImage, "menu/area_2");
    EXPECT_EQ(area->areaIndex, 2);
    EXPECT_EQ(area->levelsCount, 6);
    EXPECT_EQ(area->gameMode, Enums::GameMode::Classic);
    EXPECT_EQ(area->materials, (std::map<std::string, std::string>{{"Floor", "FloorSand"}}));
    EXPECT_EQ(area->music, "area2");
    // Its levels by the naming scheme, past levelsCount too; no other area's, no other name.
    for (const char* level : {"Classic_Level_2_1", "Classic_Level_2_6", "Classic_Level_2_12"})
        EXPECT_TRUE(area->holdsLevel(level)) << level;
    // Near misses: area 22 merely begins with the same digit, then come another area, a missing
    // level number, trailing text after the number, and a name outside the scheme.
    for (const char* level : {"Classic_Level_22_1", "Classic_Level_1_2", "Classic_Level_2_",
                              "Classic_Level_2_1x", "Menu"})
        EXPECT_FALSE(area->holdsLevel(level)) << level;

    struct Case {
        const char* json;
        const char* error;
    };
    // An error names the key, with a dotted path for a nested one, or no key when the root is not
    // an object. The text "1" is not converted to a number. The unknown key is reported even
    // though required keys are missing as well, so that check has to win.
    for (const Case& c : {
             Case{R"({"backgroundImage": "a", "areaIndex": 1, "levelsCount": 1,
                     "gameMode": "Classic"})",
                  "levelButtonPrefab: missing"},
             Case{R"({"levelButtonPrefab": "B", "backgroundImage": "a", "areaIndex": 1,
                     "levelsCount": 1, "gameMode": "Arcade"})",
                  "gameMode: expected a game mode name"},
             Case{R"({"levelButtonPrefab": "B", "backgroundImage": "a", "areaIndex": "1",
                     "levelsCount": 1, "gameMode": "Classic"})",
                  "areaIndex: expected a whole number from -2147483648 to 2147483647"},
             Case{R"({"levelButtonPrefab": "B", "backgroundImage": "a", "areaIndex": 1,
                     "levelsCount": 100000000, "gameMode": "Classic"})",
                  "levelsCount: expected a whole number from 0 to 100"},
             Case{R"({"levelButtonPrefab": "B", "backgroundImage": "../../etc/a", "areaIndex": 1,
                     "levelsCount": 1, "gameMode": "Classic"})",
                  "backgroundImage: expected a picture name inside the content folder"},
             Case{R"({"levelButtonPrefab": "B", "backgroundImage": "a", "areaIndex": 1,
                     "levelsCount": 1, "gameMode": "Classic", "materials": {"Floor": 3}})",
                  "materials.Floor: expected a material name inside the content folder"},
             Case{R"({"levelButtonPrefab": "B", "backgroundImage": "a", "areaIndex": 1,
                     "levelsCount": 1, "gameMode": "Classic", "music": "../menu"})",
                  "music: expected a clip name inside the content folder"},
             Case{R"({"levelButtonPrefab": "B", "levels": 3})", "levels: unknown key"},
             Case{R"([1, 2])", "expected an object"},
         }) {
        SCOPED_TRACE(c.json);
        // A new reader for each case, because the reader holds the error and must not carry one
        // over.
        platform::JsonReader in("");
        EXPECT_FALSE(LevelArea::fromJson(Json::parse(c.json), in));
        EXPECT_EQ(in.error(), c.error);
    }
}

}  // namespace
