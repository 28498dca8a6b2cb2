/*
 * Sets a level's throw count and then announces its start. awake() fills the static
 * curNumberOfThrows, which launches draw down, before start() raises levelStart.
 */
#include "game/play/ScoreHandler.h"

#include "game/Singleton.h"
#include "game/play/GameManager.h"
#include "platform/scene/world.h"

void ScoreHandler::awake() {
    if (!claimSingleton(current, *this)) return;
    // The defaults give 3 + 1 = 4 throws. A handler that fails the singleton claim leaves the
    // count untouched.
    curNumberOfThrows = _numberOfThrows + _extraThrows;
}

void ScoreHandler::start() {
    GameManager::levelStart.raise();
}

void ScoreHandler::describe(platform::Fields<ScoreHandler>& f) {
    f.field("_awardForThrows", &ScoreHandler::_awardForThrows, {0, kMaxAward})
        .means("coins paid for each star won beyond the level's best so far")
        .field("_numberOfThrows", &ScoreHandler::_numberOfThrows, {0, kMaxThrows})
        .means("the level's throw budget")
        .field("_extraThrows", &ScoreHandler::_extraThrows, {0, kMaxThrows})
        .means(
            "throws given on top of the budget; the throws left at the win, at most 3, are its "
            "stars");
}
