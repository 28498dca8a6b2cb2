/*
 * Puts the game's static state back to its starting values in one pass. The singleton pointers are
 * just set to null, which destroys no component. A new static member that must not outlive a run
 * needs its own line here.
 */
#include "game/GameState.h"

#include "game/aim/Zoom.h"
#include "game/objects/AudioManager.h"
#include "game/objects/ButtonSounds.h"
#include "game/objects/SoundSettings.h"
#include "game/play/GameManager.h"
#include "game/play/PauseMenu.h"
#include "game/play/PlayerController.h"
#include "game/play/ScoreHandler.h"
#include "game/play/UIMain.h"
#include "game/progress/LevelManager.h"
#include "game/progress/SaveSystem.h"
#include "game/screen/SceneFade.h"
#include "game/shop/CoinManager.h"
#include "game/shop/PanelShop.h"

void resetGameState() {
    GameManager::resetEvents();
    GameManager::current = nullptr;

    LevelManager::_levels.clear();
    // Both share ownership of entries in `_levels`, so clearing the list alone would keep levels
    // of the last run alive.
    LevelManager::currentLevel = LevelManager::nextLevel = nullptr;
    LevelManager::levelCount = 0;
    LevelManager::levelLoop = 1;
    LevelManager::levelCompleted = 0;
    LevelManager::_activateNextScene = false;
    LevelManager::switchLevelEvent.clear();
    LevelManager::current = nullptr;
    SaveSystem::savesHeld = false;

    ScoreHandler::current = nullptr;
    ScoreHandler::curNumberOfThrows = 0;
    PlayerController::throwEvent = std::make_shared<PlayerController::ThrowEvent>();
    Zoom::current = nullptr;
    // Left true, this would make `Zoom::SlowMo` return at its first line, and the next run would
    // get no slow motion.
    Zoom::isSlowMoActivated = false;

    UIMain::current = nullptr;
    UIMain::canvas = nullptr;
    PauseMenu::current = nullptr;
    SceneFade::current = nullptr;
    AudioManager::current = nullptr;
    ButtonSounds::current = nullptr;
    SoundSettings::current = nullptr;
    Quarn::CoinManager::Instance = nullptr;
    PanelShop::Instance = nullptr;
}
