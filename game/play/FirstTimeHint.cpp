/*
 * Shows a level's hint when its scene loads, unless the level is already won, and hides it once
 * the player has acted. A plain line goes at the first press, which update looks for each frame; a
 * finger hint goes at the first throw, reported by the player controller's event. Until then
 * update loops the finger's mimed drag. Hide also disables the component, so show has to enable it
 * again for update to run.
 */
#include "game/play/FirstTimeHint.h"

#include <algorithm>
#include <cmath>

#include "game/play/PlayerController.h"
#include "game/progress/LevelManager.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

void FirstTimeHint::describe(platform::Fields<FirstTimeHint>& f) {
    f.field("_hints", &FirstTimeHint::_hints)
        .field("_panel", &FirstTimeHint::_panel)
        .field("_line", &FirstTimeHint::_line)
        .field("_finger", &FirstTimeHint::_finger)
        .field("_touchRing", &FirstTimeHint::_touchRing)
        .field("_dragFrom", &FirstTimeHint::_dragFrom)
        .field("_dragTo", &FirstTimeHint::_dragTo)
        .field("_loopSeconds", &FirstTimeHint::_loopSeconds);
}

namespace {

// A level missing from the list counts as not won, so its hint still shows.
bool wonBefore(const std::string& level) {
    for (const auto& entry : LevelManager::Levels())
        if (entry->levelName == level) return entry->completed;
    return false;
}

// Eased ramp from 0 to 1, flat at both ends and clamped outside them; halfway it gives 0.25 * 2 =
// 0.5. The two bounds must differ, since their difference is the divisor.
float smoothstep(float from, float to, float t) {
    const float x = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

void setAlpha(platform::Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}

}  // namespace

void FirstTimeHint::awake() {
    Hide();
}

void FirstTimeHint::onSceneLoaded(const platform::SceneInfo& scene) {
    Hide();
    const LevelHints::Hint* hint = _hints ? _hints->find(scene.name) : nullptr;
    if (hint && !wonBefore(hint->level)) show(*hint);
}

void FirstTimeHint::show(const LevelHints::Hint& hint) {
    showing_ = true;
    finger_ = hint.finger;
    // Unscaled time keeps the mimed drag at its own pace when the time scale changes.
    shownAt_ = world().time().unscaledTime;
    if (auto* panel = _panel.get()) {
        panel->setShown(true);
        panel->blocksRaycasts = false;  // presses go through to the floor
    }
    if (auto* line = _line.get()) line->text = hint.text;
    if (auto* finger = _finger.get()) finger->object().setActive(finger_);
    if (auto* ring = _touchRing.get()) ring->object().setActive(finger_);
    // The finger stays until the hint's lesson is done: the first throw.
    if (finger_) {
        listen(*PlayerController::throwEvent,
               [this](platform::Vec3, platform::Vec3, bool) { Hide(); });
        // Poses the finger at the loop's start, where it is fully transparent, so no earlier pose
        // shows before the first update.
        actOutAim(0);
    }
    setEnabled(true);
}

void FirstTimeHint::Hide() {
    showing_ = false;
    if (auto* panel = _panel.get()) panel->setShown(false);
    setEnabled(false);  // nothing to do each frame while no hint shows
}

void FirstTimeHint::update() {
    if (!showing_) return;
    if (!finger_) {
        if (pressedThisFrame()) Hide();
        return;
    }
    const double since = world().time().unscaledTime - shownAt_;
    // Wraps the time into one loop: 6 s after the start, a loop of 2.6 s is at 0.8 s. The
    // remainder is taken in double and narrowed after, so a long wait costs no precision.
    actOutAim(static_cast<float>(std::fmod(since, static_cast<double>(_loopSeconds))));
}

// Counts only presses that begin in this frame; a finger or button still held from before does not
// dismiss the line.
bool FirstTimeHint::pressedThisFrame() const {
    const platform::Input& input = world().input();
    if (input.mouseButtonDown(0)) return true;
    for (int i = 0; i < input.touchCount(); ++i)
        if (input.touch(i).phase == platform::TouchPhase::Began) return true;
    return false;
}

// One loop: the finger comes in, presses (and the ring shows where), drags to the aim, lets go,
// and fades; then a rest. Times are shares of the loop.
void FirstTimeHint::actOutAim(float t) {
    // A loop length of 0 would divide by zero; the finger then rests at the start, unseen.
    const float s = _loopSeconds > 0 ? t / _loopSeconds : 0;
    const float appear = smoothstep(0.0f, 0.1f, s) * (1 - smoothstep(0.66f, 0.8f, s));
    const float pressed = smoothstep(0.12f, 0.2f, s) * (1 - smoothstep(0.58f, 0.64f, s));
    // The drag runs only between full press and release. At share 0.39 it is half done: with the
    // default ends the tip is at (125, -250), the finger fully shown and the ring at 0.8. The jump
    // back to the start falls where the finger is transparent.
    const float drag = smoothstep(0.2f, 0.58f, s);
    const platform::Vec2 tip = _dragFrom + (_dragTo - _dragFrom) * drag;
    constexpr float kLift = 24;  // canvas units the finger hovers above the press
    if (auto* finger = _finger.get()) {
        setAlpha(finger, appear);
        if (auto* rect = finger->object().getComponent<platform::RectTransform>())
            rect->setAnchoredPosition({tip.x, tip.y + kLift * (1 - pressed)});
    }
    if (auto* ring = _touchRing.get()) {
        setAlpha(ring, 0.8f * pressed * appear);
        if (auto* rect = ring->object().getComponent<platform::RectTransform>())
            rect->setAnchoredPosition(tip);
    }
}
