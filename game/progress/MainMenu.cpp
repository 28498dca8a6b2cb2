/*
 * Picks the panel to show from a stored setting when the menu starts, and loads the scene of
 * LevelManager's current level on a "Play" message.
 */
#include "game/progress/MainMenu.h"

#include "game/progress/LevelManager.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"

void MainMenu::start() {
    // One flag drives both panels in opposite directions, so they are not both shown; a panel left
    // unset is skipped.
    const bool showLevels = world().settings().getInt("Menu") != 0;
    if (platform::Object* shop = ShopPanel.get()) shop->setActive(!showLevels);
    if (platform::Object* levels = LevelPanel.get()) levels->setActive(showLevels);
}

void MainMenu::Play() {
    if (LevelManager::currentLevel)
        // The current level comes from the build list; a refusal is logged and the menu stays.
        (void)world().scenes().loadScene(LevelManager::currentLevel->levelName);
}

bool MainMenu::receiveMessage(std::string_view name) {
    return platform::dispatchMessage(*this, name, {{"Play", &MainMenu::Play}});
}

void MainMenu::describe(platform::Fields<MainMenu>& f) {
    f.field("ShopPanel", &MainMenu::ShopPanel).field("LevelPanel", &MainMenu::LevelPanel);
}
