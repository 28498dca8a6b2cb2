#include "game/play/ScoreHandler.h"

#include "game/Singleton.h"
#include "game/play/GameManager.h"
#include "platform/scene/world.h"

void ScoreHandler::awake() {
    if (!claimSingleton(current, *this)) return;
    curNumberOfThrows = _numberOfThrows + _extraThrows;
}

void ScoreHandler::start() {
    GameManager::levelStart.raise();
}
