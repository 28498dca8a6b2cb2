/*
 * Runs the HUD inside real scenes and checks what it shows, pays and saves. The Hud fixture starts
 * a world on a small build list; its tests raise static game events, send button messages or feed
 * touches, step frames of 1/60 s and then read the HUD's fields. HintBar builds its own world over
 * the shipped levels, once for each screen shape. Much of the state is static, such as the current
 * HUD, the current level, the throws left and the simulated phone, so values are set before the
 * event or load that reads them, and the phone is put back to None afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "../case_named.h"
#include "game/play/FirstTimeHint.h"
#include "game/play/GameManager.h"
#include "game/play/PauseMenu.h"
#include "game/play/PlayerController.h"
#include "game/play/ScoreHandler.h"
#include "game/play/UIMain.h"
#include "game/progress/LevelManager.h"
#include "game/progress/SaveSystem.h"
#include "game/screen/SafeArea.h"
#include "game/shop/CoinManager.h"
#include "platform/app/app.h"
#include "platform/app/headless_runner.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/font.h"
#include "platform/storage/settings.h"
#include "platform/ui/ui.h"
#include "progress_fixture.h"
#include "tools/sim/throw_driver.h"

using namespace platform;

namespace {

// The real start-up scene over a build list whose first level (3 ordinary and 1 extra throw,
// 100 coins a star) is where a fresh start resumes.
class Hud : public testing::Test {
protected:
    // Loads the start-up scene, then lets one frame move on to the level. The asserts are fatal,
    // so a test body doesn't run unless the level is active and there is a current HUD for hud()
    // to dereference.
    void SetUp() override {
        AppOptions options;
        options.content = std::string(REBOUND_TEST_FIXTURES) + "/hud";
        options.dataDir = data.path();
        options.registerComponents = registerGameComponents;
        options.soundDevice = false;
        worldPtr = createWorld(options);
        ASSERT_TRUE(world().scenes().loadSceneNow(0));
        world().frame(1.0f / 60);  // the catalogue's load of the level to resume
        ASSERT_EQ(world().activeScene().name(), "Classic_Level_1_1");
        ASSERT_TRUE(UIMain::current);
    }
    UIMain& hud() { return *UIMain::current; }
    int coins() { return Quarn::CoinManager::Instance->Coins(); }
    // Positions are local to the icons' parent and come in the order of the list, which is also
    // left to right on screen.
    std::vector<float> iconXs() {
        std::vector<float> xs;
        for (const auto& icon : hud()._throwsImages) xs.push_back(icon->localPosition().x);
        return xs;
    }
    std::vector<std::string> iconSprites() {
        std::vector<std::string> sprites;
        for (const auto& icon : hud()._throwsImages)
            sprites.push_back(icon->getComponent<Image>()->sprite);
        return sprites;
    }
    // Counts star images that are enabled, whatever the alpha of the panel around them.
    int starsShown() {
        int shown = 0;
        for (const auto& star : hud()._winPanelStarsImages) shown += star->enabled() ? 1 : 0;
        return shown;
    }
    // Wins the current level with `throwsLeft` left over a best of `previous`.
    void win(int throwsLeft, int previous) {
        // Both values must be in place before the event is raised, because the stars and the coins
        // are worked out from them during the raise itself.
        LevelManager::currentLevel->result = previous;
        ScoreHandler::curNumberOfThrows = throwsLeft;
        GameManager::levelCompletedEvent.raise();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().frame(1.0f / 60);
    }

    // Declared before the world so that it is destroyed after it: the world was given this
    // folder's path as its data directory.
    rebound_test::DataFolder data{"hud-test"};
    std::unique_ptr<World> worldPtr;
    World& world() { return *worldPtr; }
};

// Icons stand 120 units apart around zero, so n of them start at -60 * (n - 1): four start at
// -180, three at -120. The extra throw's icon is last in the list, and removal takes the last one.
TEST_F(Hud, ThrowIconsRowUpCentredAndTheExtraOneGoesFirst) {
    EXPECT_EQ(iconSprites(), (std::vector<std::string>{"hud/throw_icon", "hud/throw_icon",
                                                       "hud/throw_icon", "hud/extra_throw_icon"}));
    EXPECT_EQ(iconXs(), (std::vector<float>{-180, -60, 60, 180}));

    UIMain::DestroyThrowImage();
    EXPECT_EQ(iconSprites(), (std::vector<std::string>(3, "hud/throw_icon")));
    EXPECT_EQ(iconXs(), (std::vector<float>{-120, 0, 120}));

    // Three icons remain, so the fourth call meets an empty list and must do nothing. The child
    // objects are counted only after a frame has run.
    for (int i = 0; i < 4; ++i) UIMain::DestroyThrowImage();  // one more than there are
    frames(1);
    EXPECT_TRUE(hud()._throwsImages.empty());
    EXPECT_EQ(hud()._throwsLeftParent->object().childCount(), 0u);
}

TEST_F(Hud, TheLevelNumberReadsWithTwoDigits) {
    EXPECT_EQ(hud()._levelNumberText->text, "LEVEL 01");
    // Two digits is a minimum width: 7 gains a zero, while 10 and 12 stay as they are.
    for (const auto& [number, shown] :
         {std::pair{7, "LEVEL 07"}, {10, "LEVEL 10"}, {12, "LEVEL 12"}}) {
        LevelManager::currentLevel->levelNumber = number;
        hud().ShowLevelNumber();
        EXPECT_EQ(hud()._levelNumberText->text, shown);
    }
}

// Stars are the throws left, capped at three, and each star above the previous best pays 100
// coins. With 3 left over a best of 2, one star is new and pays 100; with 5 left over 0, the cap
// gives three stars and 300; with 2 over 2, nothing is gained and nothing is paid.
TEST_F(Hud, TheAwardPaysForTheStarsGainedOverTheBestAndCountsUp) {
    struct Case {
        int throwsLeft, previous, paid, stars;
    };
    for (const Case& c :
         {Case{2, 0, 200, 2}, Case{3, 2, 100, 3}, Case{2, 2, 0, 2}, Case{5, 0, 300, 3}}) {
        SCOPED_TRACE(std::to_string(c.throwsLeft) + " left over " + std::to_string(c.previous));
        // The cases share one world, so the panel is closed first to keep the last case's stars
        // and award from showing up in this one.
        hud().DeactivateLevelCompletedMenu();
        // A marker the HUD would not write itself: if it is still there at the end, an award of
        // nothing left the text alone.
        hud()._awardText->text = "?";
        const int before = coins();
        win(c.throwsLeft, c.previous);
        EXPECT_EQ(coins(), before + c.paid);  // at once
        EXPECT_EQ(hud()._levelCompletedCanvas->alpha, 1);
        EXPECT_TRUE(hud()._levelCompletedCanvas->blocksRaycasts);

        int counting = 0;
        std::string last = hud()._awardText->text;
        // 150 frames are 2.5 s, enough for the stars, the award's fade and the whole count.
        for (int i = 0; i < 150; ++i) {
            frames(1);
            const std::string& now = hud()._awardText->text;
            // Counts the frames on which the text changed to something other than the final
            // amount. Even the smallest award, 100 over about 60 frames, rises by more than one
            // coin a frame, so each frame of the count shows a new number.
            if (now != last && now != "+" + std::to_string(c.paid)) ++counting;
            last = now;
        }
        EXPECT_EQ(starsShown(), c.stars);
        // The same total as right after the win: the count is only a display and must not pay a
        // second time.
        EXPECT_EQ(coins(), before + c.paid);
        if (c.paid > 0) {
            EXPECT_EQ(last, "+" + std::to_string(c.paid));
            EXPECT_NEAR(counting, 60, 3);  // about one second of frames
            EXPECT_GE(hud()._awardCanvas->alpha, 1);
        } else {
            EXPECT_EQ(last, "?");
            EXPECT_EQ(hud()._awardCanvas->alpha, 0);
        }
    }
}

TEST_F(Hud, AWinWithNoThrowLeftShowsNoStarButStillThrowsConfetti) {
    Object& hudObject = hud().object();
    const std::size_t children = hudObject.childCount();
    const int before = coins();
    win(0, 0);
    frames(30);
    EXPECT_EQ(starsShown(), 0);
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(hud()._awardCanvas->alpha, 0);
    // A new child goes to the end, so the old child count is the index of the one that was added.
    ASSERT_EQ(hudObject.childCount(), children + 1);
    EXPECT_EQ(hudObject.child(children)->name(), "Confetti");
}

// The coins belong to the win and not to the animation, so leaving in the middle of the count must
// cost the player nothing. The HUD outlives the scene change, which is why its text can be
// compared before and after.
TEST_F(Hud, TheNextLevelButtonStopsTheCountAfterTheCoinsWerePaid) {
    const int before = coins();
    win(2, 0);
    frames(60);  // two stars, the award fading in, and part of the count
    const std::string counted = hud()._awardText->text;
    // Makes sure the count is really under way; if it had finished or not begun, the unchanged
    // text below would prove nothing.
    ASSERT_NE(counted, "+200");
    ASSERT_NE(counted, "");
    EXPECT_TRUE(hud().receiveMessage("NextLevel"));
    EXPECT_EQ(hud()._levelCompletedCanvas->alpha, 0);
    EXPECT_FALSE(hud()._levelCompletedCanvas->interactable);
    EXPECT_EQ(starsShown(), 0);
    // Another second would carry a running count on to +200, so the same text means it has
    // stopped.
    frames(60);
    EXPECT_EQ(hud()._awardText->text, counted);
    EXPECT_EQ(coins(), before + 200);
    EXPECT_EQ(world().activeScene().name(), "Classic_Level_1_2");
    EXPECT_EQ(hud()._levelNumberText->text, "LEVEL 02");
}

// The HUD object persists from scene to scene. It looks up the tagged camera, hides its panels and
// rebuilds its throw icons for the scene it finds, and its canvas is switched off in the menu.
TEST_F(Hud, PanelsAreHiddenAtEverySceneLoadAndTheHudOnlyShowsInLevels) {
    EXPECT_EQ(UIMain::canvas->worldCamera.get(),
              world().findWithTag("GUI Camera")->getComponent<Camera>());
    EXPECT_TRUE(UIMain::canvas->enabled());
    for (CanvasGroup* panel : {hud()._levelCompletedCanvas.get(), hud()._levelFailedCanvas.get()})
        EXPECT_EQ(panel->alpha, 0);

    // Each panel, shown and then hidden by a restart.
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "failed" : "completed");
        CanvasGroup& shown = lost ? *hud()._levelFailedCanvas : *hud()._levelCompletedCanvas;
        if (lost)
            GameManager::gameOverEvent.raise();
        else
            win(1, 0);
        EXPECT_EQ(shown.alpha, 1);
        EXPECT_TRUE(shown.interactable);
        frames(5);
        hud().Restart();
        frames(1);
        for (CanvasGroup* panel :
             {hud()._levelCompletedCanvas.get(), hud()._levelFailedCanvas.get()}) {
            EXPECT_EQ(panel->alpha, 0);
            EXPECT_FALSE(panel->interactable);
            EXPECT_FALSE(panel->blocksRaycasts);
        }
        EXPECT_EQ(starsShown(), 0);
        // Three ordinary throws and one extra, rebuilt by the restart.
        EXPECT_EQ(hud()._throwsImages.size(), 4u);
    }

    // Build index 1 is the menu and 2 is a level, so the canvas must go off and then come back on
    // the same HUD.
    ASSERT_TRUE(world().scenes().loadSceneNow(1));
    EXPECT_FALSE(UIMain::canvas->enabled());
    EXPECT_TRUE(hud()._throwsImages.empty());  // no score handler in the menu
    ASSERT_TRUE(world().scenes().loadSceneNow(2));
    EXPECT_TRUE(UIMain::canvas->enabled());
}

// A level lost when the last throw's shield goes, while an earlier one still flies at the last
// enemy, is won when that shield strikes: the completed panel takes the failed one's place, with
// the stars the throws left give (none), no award, the hero's victory and the win on record.
TEST_F(Hud, AWinAfterTheLevelWasLostShowsOnlyTheCompletedPanel) {
    frames(30);  // the hero holds a shield
    HeadlessRunner runner(world());
    sim::ThrowDriver throws(world(), runner);
    ASSERT_TRUE(throws.tryThrow(10));  // straight at the enemy
    // Ends once the throw has been made and the press is over, with the shield still in the air.
    // The driver has to act before each step so that the step sees its input.
    while (throws.awaitingThrow() || throws.pressing()) {
        throws.beforeFrame();
        runner.step();
    }
    // The later throws are spent and the last of them is gone before this shield strikes.
    ScoreHandler::curNumberOfThrows = 0;
    // Reports the end of a throw by hand. The count has to be zero by now, since that is what
    // turns this call into a lost level.
    GameManager::LastThrowEnded();
    frames(1);
    ASSERT_EQ(hud()._levelFailedCanvas->alpha, 1) << "lost, as far as anyone knows";
    const int before = coins();

    // 2.5 s for the shield to reach the enemy and for the panels to change places.
    frames(150);
    EXPECT_TRUE(GameManager::current->_isVictory);
    const CanvasGroup& failed = *hud()._levelFailedCanvas;
    EXPECT_EQ(failed.alpha, 0);
    EXPECT_FALSE(failed.interactable);
    EXPECT_FALSE(failed.blocksRaycasts);
    EXPECT_EQ(hud()._levelCompletedCanvas->alpha, 1);
    EXPECT_TRUE(hud()._levelCompletedCanvas->interactable);
    EXPECT_EQ(starsShown(), 0);
    EXPECT_EQ(coins(), before);

    const auto& level = *LevelManager::Levels()[0];
    // Completion is kept apart from the result: a win with no stars still completes the level and
    // unlocks the next.
    EXPECT_TRUE(level.completed);
    EXPECT_EQ(level.result, 0);
    EXPECT_FALSE(LevelManager::Levels()[1]->locked);
    // Reads the save back, so the win is known to be stored and not just held in memory.
    const auto saved = SaveSystem::LoadData();
    ASSERT_TRUE(saved);
    ASSERT_FALSE(saved->levels.empty());
    EXPECT_TRUE(saved->levels[0]->completed);

    const auto* hero = world().findComponents<PlayerController>()[0];
    EXPECT_EQ(hero->_animation->_animator->currentStateName(), "victory");
    EXPECT_EQ(hud().object().find("Top/Safe Area/Pause Button")->getComponent<CanvasGroup>()->alpha,
              0);
}

TEST_F(Hud, ASecondHudRemovesItselfAndTheFirstStaysCurrent) {
    UIMain* first = &hud();
    Object& second = world().createObject("Second HUD");
    second.addComponent<Canvas>();
    second.addComponent<UIMain>();
    // The second object is gone after the frame, so its plain reference can't be used by then; the
    // Ref turns false instead.
    const Ref<Object> secondRef(&second);
    frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(UIMain::current.get(), first);
    // The static canvas must also stay with the first HUD, although the second one has a Canvas of
    // its own.
    EXPECT_EQ(UIMain::canvas.get(), first->getComponent<Canvas>());
}

TEST_F(Hud, TheMenuButtonsChooseThePanelTheMenuOpens) {
    for (const auto& [message, panel] : {std::pair{"OpenShop", 0}, {"OpenLevel", 1}}) {
        // -1 is neither panel's number, so a value left by the other button can't make the check
        // pass.
        world().settings().setInt("Menu", -1);
        EXPECT_TRUE(hud().receiveMessage(message));
        frames(1);
        EXPECT_EQ(world().settings().getInt("Menu"), panel);
        EXPECT_EQ(world().activeScene().name(), "Menu");
        // Each message leaves for the menu, so the next one has to start from a level again.
        ASSERT_TRUE(world().scenes().loadSceneNow(2));
    }
    // An unknown message returns false, which gives the true results above their meaning.
    EXPECT_FALSE(hud().receiveMessage("Fly"));
}

// A finger that comes down on the pause button pauses and never aims; a pause in the middle of
// an aim drops it, so lifting the finger throws nothing.
TEST_F(Hud, TheHudsPauseButtonNeverAimsAndAPauseDropsAnAim) {
    auto heroes = world().findComponents<PlayerController>();
    ASSERT_EQ(heroes.size(), 1u);
    const PlayerController& hero = *heroes[0];
    Object* button = hud().object().find("Top/Safe Area/Pause Button");
    ASSERT_NE(button, nullptr);
    // Screen rectangles are read next, so the layout is brought up to date first.
    UiSystem::of(world()).layout();
    const Rect r = button->getComponent<RectTransform>()->screenRect();
    const Vec2 onButton{r.x + r.width / 2, r.y + r.height / 2};
    const Vec2 onFloor{270, 300};
    // One call is one frame with one step of the gesture. The events go in after beginFrame and
    // before the world's frame, which consumes them.
    auto finger = [&](auto feed) {
        world().input().beginFrame();
        feed(world().input());
        world().frame(1.0f / 60);
    };
    finger([&](Input& in) { in.touchDown(0, onButton); });
    EXPECT_FALSE(hero._aimActivated);
    finger([&](Input& in) { in.touchUp(0, onButton); });
    // One more frame without events, so that the button's click has taken effect before the pause
    // is checked.
    finger([](Input&) {});
    EXPECT_TRUE(PauseMenu::IsPaused());
    EXPECT_TRUE(world().time().paused);
    PauseMenu::current->Resume();
    EXPECT_FALSE(world().time().paused);

    frames(30);  // the hero holds a shield again
    finger([&](Input& in) { in.touchDown(0, onFloor); });
    finger([&](Input& in) { in.touchMove(0, onFloor + Vec2{0, -40}); });
    ASSERT_TRUE(hero._aimActivated);
    // Hiding the app while the finger is still down is what pauses here; the finger lifts only
    // afterwards, when the aim must already be dropped.
    finger([](Input& in) { in.loseFocus(FocusLoss::Hidden); });
    finger([&](Input& in) { in.touchUp(0, onFloor); });
    EXPECT_TRUE(PauseMenu::IsPaused());
    EXPECT_FALSE(hero._aimActivated);
    PauseMenu::current->Resume();
    frames(60);
    // All four throws are still there after a full second, so neither gesture threw a shield.
    EXPECT_EQ(ScoreHandler::curNumberOfThrows, 4);
}

// The comparisons are strict, so rectangles that only share an edge don't overlap: spans 0 to 10
// and 10 to 20 fail on 10 < 10.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// On a 9:16 screen, on tall phones and inside a notched phone's safe area, the pause button
// stays inside the safe area and clear of the coin bar, the title and the throw icons.
TEST_F(Hud, ThePauseButtonKeepsClearOfTheOtherHudPartsOnEveryScreen) {
    struct Case {
        int width, height;
        SafeArea::SimDevice device;
    };
    // A simulated phone's safe area applies only while the world counts as an editor; without this
    // the phone cases would use the plain screen.
    world().time().isEditor = true;
    for (const Case& c :
         {Case{540, 960, SafeArea::SimDevice::None}, Case{540, 1170, SafeArea::SimDevice::iPhoneX},
          Case{540, 1260, SafeArea::SimDevice::None},
          Case{1080, 2340, SafeArea::SimDevice::Pixel3XL_LSL}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SafeArea::Sim = c.device;
        world().screen().resize(c.width, c.height);
        // Lets the HUD take in the new size and safe area before the rectangles are read.
        frames(2);
        UiSystem::of(world()).layout();
        Object& top = *hud().object().find("Top/Safe Area");
        const auto rectOf = [&](const char* path) {
            return top.find(path)->getComponent<RectTransform>()->screenRect();
        };
        const Rect pause = rectOf("Pause Button");
        const Rect safe = top.getComponent<RectTransform>()->screenRect();
        EXPECT_GE(pause.x, safe.x);
        EXPECT_LE(pause.xMax(), safe.xMax());
        EXPECT_LE(pause.yMax(), safe.yMax());
        EXPECT_FALSE(overlaps(pause, rectOf("Coins")));
        // The title's text, not its box: "LEVEL 01" is about 4 of its 80-unit letters wide.
        Rect title = rectOf("Level Title");
        title.width = title.height * 3;
        EXPECT_FALSE(overlaps(pause, title));
        for (const auto& icon : hud()._throwsImages)
            EXPECT_FALSE(overlaps(pause, icon->getComponent<RectTransform>()->screenRect()));
    }
    // The simulated phone is static and would otherwise carry over into later tests.
    SafeArea::Sim = SafeArea::SimDevice::None;
}

// A window's shape and the phone whose safe area it lays the UI out in.
struct Layout {
    const char* name;
    int width, height;
    SafeArea::SimDevice device;
};

// GoogleTest finds this function by its name and argument type, and prints the layout's name in
// messages instead of its raw bytes.
void PrintTo(const Layout& layout, std::ostream* s) {
    *s << layout.name;
}

class HintBar : public testing::TestWithParam<Layout> {
protected:
    // Runs even when a fatal assert leaves the test early, so the simulated phone never outlasts
    // its case.
    ~HintBar() override { SafeArea::Sim = SafeArea::SimDevice::None; }
    rebound_test::DataFolder data{"hint-bar"};
};

// On every level with a first-time hint, the hint's bar lies inside the safe area below the
// HUD's top row, clear of the throw icons, the pause button, the coins and the title, and its
// line fits the bar: on the plain window and the simulated phones, upright and on their sides.
TEST_P(HintBar, SitsInsideTheSafeAreaBelowTheHud) {
    const Layout& layout = GetParam();
    const auto made = rebound_test::shippedWorld(data.path());
    World& world = *made;
    // Size, editor flag and phone are all set before the first scene loads, so the UI is fitted to
    // them from the start.
    world.screen().resize(layout.width, layout.height);
    world.time().isEditor = true;
    SafeArea::Sim = layout.device;
    ASSERT_TRUE(world.scenes().loadSceneNow(0));
    const auto font = Font::loadDefault(REBOUND_CONTENT_DIR);
    ASSERT_TRUE(font);
    const auto* hint = world.findComponents<FirstTimeHint>()[0];
    ASSERT_TRUE(hint->_hints);
    // Guards the loop below against running over a short or empty list; it has to change whenever
    // a level gains or loses its hint.
    ASSERT_EQ(hint->_hints->hints.size(), 6u);
    for (const auto& level : hint->_hints->hints) {
        SCOPED_TRACE(level.level);
        // The level is selected before its scene is loaded, so that the two agree on which level
        // is being played.
        ASSERT_TRUE(LevelManager::SelectLevel(level.level));
        ASSERT_TRUE(world.scenes().loadSceneNow(world.content().buildIndexOf(level.level)));
        for (int i = 0; i < 2; ++i) world.frame(1.0f / 60);
        UiSystem::of(world).layout();
        ASSERT_EQ(hint->_panel->alpha, 1);
        ASSERT_EQ(hint->_line->text, level.text);

        const Rect bar =
            hint->_line->object().parent()->getComponent<RectTransform>()->screenRect();
        Object& top = *UIMain::current->object().find("Top/Safe Area");
        const Rect safe = top.getComponent<RectTransform>()->screenRect();
        // Half a pixel of slack for rounding in the scaled layout.
        constexpr float kPixel = 0.5f;
        EXPECT_GE(bar.x, safe.x - kPixel);
        EXPECT_GE(bar.y, safe.y - kPixel);
        EXPECT_LE(bar.xMax(), safe.xMax() + kPixel);
        EXPECT_LE(bar.yMax(), safe.yMax() + kPixel);
        std::vector<Object*> hud{top.find("Pause Button"), top.find("Coins"),
                                 top.find("Level Title")};
        for (const auto& icon : UIMain::current->_throwsImages) hud.push_back(icon.get());
        // Three fixed parts and at least one throw icon, so the overlap check can't pass for want
        // of icons.
        ASSERT_GE(hud.size(), 4u);
        for (Object* part : hud)
            EXPECT_FALSE(overlaps(bar, part->getComponent<RectTransform>()->screenRect()))
                << part->name();

        const RectTransform& line = *hint->_line->object().getComponent<RectTransform>();
        const float scale = line.screenRect().height / line.rect().height;
        const int pixels = static_cast<int>(std::lround(hint->_line->fontSize * scale));
        EXPECT_LE(font->measure(level.text, pixels), line.screenRect().width);
    }
}

// Each landscape case swaps the width and height of its upright twin and keeps the phone, so both
// of that phone's safe areas are covered.
INSTANTIATE_TEST_SUITE_P(
    Screens, HintBar,
    testing::Values(Layout{"Plain", 540, 960, SafeArea::SimDevice::None},
                    Layout{"PlainLandscape", 960, 540, SafeArea::SimDevice::None},
                    Layout{"iPhoneX", 540, 1170, SafeArea::SimDevice::iPhoneX},
                    Layout{"iPhoneXLandscape", 1170, 540, SafeArea::SimDevice::iPhoneX},
                    Layout{"iPhoneXsMax", 540, 1169, SafeArea::SimDevice::iPhoneXsMax},
                    Layout{"iPhoneXsMaxLandscape", 1169, 540, SafeArea::SimDevice::iPhoneXsMax},
                    Layout{"Pixel3XL_LSL", 540, 1110, SafeArea::SimDevice::Pixel3XL_LSL},
                    Layout{"Pixel3XL_LSLLandscape", 1110, 540, SafeArea::SimDevice::Pixel3XL_LSL},
                    Layout{"Pixel3XL_LSR", 540, 1110, SafeArea::SimDevice::Pixel3XL_LSR},
                    Layout{"Pixel3XL_LSRLandscape", 1110, 540, SafeArea::SimDevice::Pixel3XL_LSR}),
    rebound_test::CaseNamed());

}  // namespace
