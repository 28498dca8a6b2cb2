/*
 * Shows a catalogue level on a button and opens its scene on a press. SetLevel has to run before
 * start, which decides from the bound level whether the button can be pressed.
 */
#include "game/progress/LevelButton.h"

#include "game/progress/LevelManager.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"

void LevelButton::SetLevel(std::shared_ptr<Level> level) {
    _level = std::move(level);
    if (!_level) return;
    if (auto* number = _numberText.get()) number->text = std::to_string(_level->levelNumber);
    if (_level->completed) {
        if (auto* number = _numberText.get()) number->color = platform::Color{1, 1, 1, 1};
        if (auto* face = _levelImage.get()) face->sprite = _finishedLevelSprite;
        // Turns a star count into an index: a result of 2 activates element 1 alone, and a result
        // of 0 gives -1, which shows none.
        const int shown = _level->result - 1;
        if (shown >= 0 && shown < static_cast<int>(_stars.size()))
            if (auto* stars = _stars[shown].get()) stars->setActive(true);
    } else if (!_level->locked) {
        if (auto* face = _levelImage.get()) face->sprite = _openedLevelSprite;
    }
}

void LevelButton::start() {
    auto* button = getComponent<platform::Button>();
    if (!button) return;
    listen(button->onClick, [this] {
        if (_level) ChooseLevel(_level->levelName);
    });
    if (!_level || _level->locked) button->interactable = false;
}

void LevelButton::ChooseLevel(const std::string& sceneName) {
    // A scene missing from the build list is logged there; the catalogue then stays where it is.
    if (!world().scenes().loadScene(sceneName)) return;
    // Set only once the load was accepted. Both share the button's own Level object, so progress
    // recorded through them reaches the same entry.
    LevelManager::nextLevel = LevelManager::currentLevel = _level;
}

void LevelButton::describe(platform::Fields<LevelButton>& f) {
    f.field("_levelImage", &LevelButton::_levelImage)
        .field("_numberText", &LevelButton::_numberText)
        .field("_stars", &LevelButton::_stars)
        .field("_openedLevelSprite", &LevelButton::_openedLevelSprite)
        .field("_finishedLevelSprite", &LevelButton::_finishedLevelSprite);
}
