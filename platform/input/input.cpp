/*
 * Keeps the touches, mouse buttons, keys and focus of the current frame. Mouse, key and focus
 * calls set their state directly, while finger calls become events that go through apply(), which
 * either changes a touch or queues the event in heldBack_. beginFrame() drops finished touches,
 * clears the one-frame flags and replays the queue, so it has to run before the frame's events are
 * fed.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace platform {
namespace {

bool isValidButton(int button) {
    return button >= 0 && button < mouseButtonCount;
}

bool isOver(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

// Adds up the moves of one frame: from x = 10 to 14 and then 11 gives a delta of 4 - 3 = 1. The
// exact comparison lets through moves that Vec2's tolerant == would ignore. Began is kept, or the
// game would miss the press.
void moveTouch(Touch& touch, Vec2 position) {
    if (position.x == touch.position.x && position.y == touch.position.y) return;
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    if (touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Moved;
}

}  // namespace

// The reference points into touches_ for a valid index, so it must not be kept across calls that
// add or remove touches.
const Touch& Input::touch(int index) const {
    static const Touch none{};
    return index >= 0 && index < touchCount() ? touches_[static_cast<size_t>(index)] : none;
}

bool Input::mouseButton(int button) const {
    return isValidButton(button) && mouseHeld_[static_cast<size_t>(button)];
}

bool Input::mouseButtonDown(int button) const {
    return isValidButton(button) && mouseDown_[static_cast<size_t>(button)];
}

bool Input::mouseButtonUp(int button) const {
    return isValidButton(button) && mouseUp_[static_cast<size_t>(button)];
}

bool Input::keyDown(Key key) const {
    return key != Key::Unknown && keysDown_.test(static_cast<size_t>(key));
}

void Input::loseFocus(FocusLoss) {
    if (!focused_) return;
    focused_ = false;
    // Stays set until the next beginFrame(), even if focus returns within the same frame.
    focusLostNow_ = true;
}

void Input::regainFocus() {
    focused_ = true;
}

void Input::beginFrame() {
    // Must come before the loop below, which would turn finished touches into Stationary ones that
    // look alive again.
    std::erase_if(touches_, isOver);
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    mouseDown_ = {};
    mouseUp_ = {};
    keysDown_.reset();
    focusLostNow_ = false;

    // The queue is emptied before the replay because apply() holds back any finger still found in
    // it, and may queue events again. With Up and Down waiting, Up ends the touch this frame, then
    // Down finds it ended and waits one more frame.
    auto pending = std::move(heldBack_);
    heldBack_.clear();
    for (const FingerEvent& event : pending) apply(event);
}

void Input::pressMouse(int button, Vec2 position) {
    mousePosition_ = position;
    if (!isValidButton(button)) return;
    mouseHeld_[static_cast<size_t>(button)] = true;
    mouseDown_[static_cast<size_t>(button)] = true;
}

void Input::releaseMouse(int button, Vec2 position) {
    mousePosition_ = position;
    if (!isValidButton(button)) return;
    mouseHeld_[static_cast<size_t>(button)] = false;
    mouseUp_[static_cast<size_t>(button)] = true;
}

void Input::moveMouse(Vec2 position) {
    mousePosition_ = position;
}

void Input::touchDown(int fingerId, Vec2 position) {
    apply({FingerEvent::Kind::Down, fingerId, position});
}

void Input::touchMove(int fingerId, Vec2 position) {
    apply({FingerEvent::Kind::Move, fingerId, position});
}

void Input::touchUp(int fingerId, Vec2 position) {
    apply({FingerEvent::Kind::Up, fingerId, position});
}

void Input::touchCancel(int fingerId) {
    apply({FingerEvent::Kind::Cancel, fingerId, {}});
}

void Input::pressKey(Key key) {
    if (key != Key::Unknown) keysDown_.set(static_cast<size_t>(key));
}

void Input::reset() {
    touches_.clear();
    heldBack_.clear();
    mouseHeld_ = {};
    mouseDown_ = {};
    mouseUp_ = {};
    mousePosition_ = {};
    keysDown_.reset();
}

// Every finger event passes through here, both fresh ones and those replayed by beginFrame().
void Input::apply(const FingerEvent& event) {
    // Later events of a finger must not overtake the one held back for it.
    if (isHeldBack(event.fingerId)) {
        heldBack_.push_back(event);
        return;
    }
    Touch* touch = find(event.fingerId);
    // An ended touch stays in touches_ until the next beginFrame(), so being found is not enough
    // to be live.
    bool live = touch != nullptr && !isOver(*touch);
    switch (event.kind) {
        case FingerEvent::Kind::Down:
            if (touch == nullptr) {
                touches_.push_back({event.fingerId, event.position, {}, TouchPhase::Began});
            } else if (live) {
                moveTouch(*touch, event.position);  // a repeated down: the finger is still there
            } else {
                heldBack_.push_back(event);  // the old touch shows its end this frame
            }
            break;
        case FingerEvent::Kind::Move:
            if (live) moveTouch(*touch, event.position);
            break;
        case FingerEvent::Kind::Up:
        case FingerEvent::Kind::Cancel:
            if (!live) break;
            if (touch->phase == TouchPhase::Began) {
                heldBack_.push_back(event);  // let the game see the press first
                break;
            }
            if (event.kind == FingerEvent::Kind::Up) {
                // Moving first counts the last stretch in deltaPosition; the phase is set
                // afterwards because moveTouch() may set Moved. A cancel carries no position, so
                // that touch stays where it was.
                moveTouch(*touch, event.position);
                touch->phase = TouchPhase::Ended;
            } else {
                touch->phase = TouchPhase::Canceled;
            }
            break;
    }
}

bool Input::isHeldBack(int fingerId) const {
    return std::any_of(heldBack_.begin(), heldBack_.end(),
                       [fingerId](const FingerEvent& event) { return event.fingerId == fingerId; });
}

// There is at most one touch per finger, as apply() adds one only when this returns null. Adding
// to touches_ may invalidate the pointer.
Touch* Input::find(int fingerId) {
    auto found = std::find_if(touches_.begin(), touches_.end(), [fingerId](const Touch& touch) {
        return touch.fingerId == fingerId;
    });
    return found == touches_.end() ? nullptr : &*found;
}

}  // namespace platform
