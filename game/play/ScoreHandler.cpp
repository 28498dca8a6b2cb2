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
    if (GameManager::levelStart) GameManager::levelStart->raise();
}

void ScoreHandler::describe(platform::Fields<ScoreHandler>& f) {
    f.field("_awardForThrows", &ScoreHandler::_awardForThrows, {0, kMaxAward})
        .field("_numberOfThrows", &ScoreHandler::_numberOfThrows, {0, kMaxThrows})
        .field("_extraThrows", &ScoreHandler::_extraThrows, {0, kMaxThrows});
}
