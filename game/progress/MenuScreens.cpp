/*
 * Works out which screen is open from the panels' own active flags instead of keeping a state of
 * its own, and shows the home screen when both are off. The open and back actions switch a panel
 * and refresh the home screen at once; update() repeats that refresh each frame.
 */
#include "game/progress/MenuScreens.h"

#include "platform/input/input.h"
#include "platform/scene/world.h"

bool MenuScreens::shopOpen() const {
    const platform::Object* shop = _shopPanel.get();
    return shop && shop->activeSelf();
}

bool MenuScreens::levelsOpen() const {
    const SelectLevelMenu* levels = _levelMenu.get();
    return levels && levels->object().activeSelf();
}

void MenuScreens::update() {
    if (world().input().keyDown(platform::Key::Escape)) Back();
    // Also after the grid's hide animation has switched it off.
    showHome();
}

void MenuScreens::showHome() {
    if (platform::CanvasGroup* home = _home.get()) home->setShown(!shopOpen() && !levelsOpen());
}

void MenuScreens::OpenShop() {
    if (platform::Object* shop = _shopPanel.get()) shop->setActive(true);
    showHome();
}

void MenuScreens::OpenLevels() {
    if (SelectLevelMenu* levels = _levelMenu.get()) levels->object().setActive(true);
    showHome();
}

// The level grid is tried first, so with both panels open the shop needs a second step back.
// levelsOpen() and shopOpen() are true only for a set reference, which is why the calls through it
// need no check.
void MenuScreens::Back() {
    if (levelsOpen())
        _levelMenu->CloseWindow();  // its hide animation then switches it off
    else if (shopOpen())
        _shopPanel->setActive(false);
    else if (MainMenu* menu = _mainMenu.get())
        menu->Play();
    showHome();
}

bool MenuScreens::receiveMessage(std::string_view name) {
    return platform::dispatchMessage(*this, name,
                                     {{"OpenShop", &MenuScreens::OpenShop},
                                      {"OpenLevels", &MenuScreens::OpenLevels},
                                      {"Back", &MenuScreens::Back}});
}

void MenuScreens::describe(platform::Fields<MenuScreens>& f) {
    f.field("_home", &MenuScreens::_home)
        .field("_shopPanel", &MenuScreens::_shopPanel)
        .field("_levelMenu", &MenuScreens::_levelMenu)
        .field("_mainMenu", &MenuScreens::_mainMenu);
}
