#include "game/play/ScoreHandler.h"

#include "game/play/GameManager.h"
#include "platform/scene/world.h"

void ScoreHandler::awake() {
    if (current && current.get() != this) {
        world().destroy(object());
        return;
    }
    current = this;
    curNumberOfThrows = _numberOfThrows + _extraThrows;
}

void ScoreHandler::start() {
    GameManager::levelStart.raise();
}
