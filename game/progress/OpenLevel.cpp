/*
 * Selects a level in LevelManager's catalogue, then loads its scene immediately, and puts the
 * earlier selection back if the load fails.
 */
#include "game/progress/OpenLevel.h"

#include "game/progress/LevelManager.h"
#include "platform/core/log.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

bool openLevel(platform::World& world, const std::string& name, std::string* why) {
    const auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const int index = world.content().buildIndexOf(name);
    if (index < 0) return refuse("no level \"" + name + "\" in the build list");
    // SelectLevel overwrites both pointers before the load is tried, so the old values are kept
    // here for the way back.
    const auto wasCurrent = LevelManager::currentLevel, wasNext = LevelManager::nextLevel;
    // Without an instance SelectLevel would refuse every name, so it is asked only when there is
    // one.
    if (LevelManager::current && !LevelManager::SelectLevel(name))
        return refuse("\"" + name + "\" is not a level of the catalogue");
    if (!world.scenes().loadSceneNow(index)) {
        LevelManager::currentLevel = wasCurrent;
        LevelManager::nextLevel = wasNext;
        return refuse("level \"" + name + "\" does not load");
    }
    return true;
}

void openFirstLevelIfNoneOpened(platform::World& world) {
    platform::SceneManager& scenes = world.scenes();
    // The count is checked too: with 2 scenes there is no index 2 to open.
    if (scenes.activeSceneBuildIndex() != 0 ||
        scenes.sceneCount() <= LevelManager::kFirstLevelIndex)
        return;
    std::string why;
    if (!openLevel(world, scenes.sceneName(LevelManager::kFirstLevelIndex), &why))
        platform::log::error("cannot open the first level: " + why);
}
