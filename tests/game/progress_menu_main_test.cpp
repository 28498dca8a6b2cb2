/*
 * Checks which of two panels the main menu shows, from the integer stored under "Menu" in the
 * settings. Each case clears the settings, stores its value if it has one, builds a menu and runs
 * a frame.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/progress/MainMenu.h"
#include "platform/storage/settings.h"
#include "progress_fixture.h"

using namespace platform;

namespace {

class ProgressMenuMain : public testing::Test {
protected:
    // The panel that shows after the menu starts with "Menu" holding `menu` (none: absent).
    const char* shownPanel(std::optional<int> menu) {
        if (menu) world.settings().setInt("Menu", *menu);
        Object& shop = world.createObject("Shop");
        Object& levels = world.createObject("Levels");
        auto& main = world.createObject("Menu").addComponent<MainMenu>();
        main.ShopPanel = shop.ref();
        main.LevelPanel = levels.ref();
        // The panels are assigned before this first frame, in which the menu makes its choice; no
        // time passes.
        world.frame(0);
        EXPECT_NE(shop.activeSelf(), levels.activeSelf());
        return shop.activeSelf() ? "shop" : "levels";
    }
    // Declared before the world, so the folder outlives it.
    rebound_test::DataFolder data{"main-menu"};
    World world;
};

TEST_F(ProgressMenuMain, TheMenuKeyChoosesThePanel) {
    struct Case {
        std::optional<int> menu;
        const char* shown;
    };
    for (const Case& c : {Case{std::nullopt, "shop"}, Case{0, "shop"}, Case{1, "levels"},
                          Case{7, "levels"}, Case{-1, "levels"}}) {
        SCOPED_TRACE(c.menu.value_or(-100));
        world.settings().deleteAll();
        EXPECT_STREQ(shownPanel(c.menu), c.shown);
    }
}

}  // namespace
