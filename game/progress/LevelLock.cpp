/*
 * Sets the lock icon at start and answers a refused press with a sound and a short, fading
 * sideways shake of the face.
 */
#include "game/progress/LevelLock.h"

#include <cmath>
#include <numbers>

#include "game/objects/ButtonSounds.h"
#include "game/progress/LevelButton.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"

namespace {

constexpr float kShakesPerSecond = 14;

}  // namespace

bool LevelLock::locked() const {
    const LevelButton* button = getComponent<LevelButton>();
    // A button without a level counts as locked.
    return !button || !button->_level || button->_level->locked;
}

void LevelLock::start() {
    if (platform::Object* lock = _lockIcon.get()) lock->setActive(locked());
    if (auto* button = getComponent<platform::Button>())
        listen(button->onRefused, [this] {
            Shake();
            ButtonSounds::PlayRefused();
        });
}

void LevelLock::Shake() {
    // A second shake begun midway would take a displaced position for its resting place, so it is
    // ignored.
    if (!shaking_ && _face) startRoutine(shake());
}

platform::Routine LevelLock::shake() {
    shaking_ = true;
    const float restX = _face->anchoredPosition().x;
    auto placeAt = [this](float x) {
        platform::Vec2 at = _face->anchoredPosition();
        at.x = x;
        _face->setAnchoredPosition(at);
    };
    // Unscaled time keeps the shake at its pace when game time is slowed. With the defaults,
    // halfway at 0.175 s the fade is 0.5 and the swing reaches at most 9.
    for (float t = 0; t < _shakeSeconds && _face; t += world().time().unscaledDeltaTime) {
        const float fade = 1 - t / _shakeSeconds;
        const float swing = std::sin(t * kShakesPerSecond * 2 * std::numbers::pi_v<float>);
        placeAt(restX + _shakeDistance * fade * swing);
        co_await platform::nextFrame();
    }
    // The last swing rarely ends at zero, so the face is put back exactly.
    if (_face) placeAt(restX);
    shaking_ = false;
}

void LevelLock::describe(platform::Fields<LevelLock>& f) {
    f.field("_lockIcon", &LevelLock::_lockIcon)
        .field("_face", &LevelLock::_face)
        .field("_shakeSeconds", &LevelLock::_shakeSeconds)
        .field("_shakeDistance", &LevelLock::_shakeDistance);
}
