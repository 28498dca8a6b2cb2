/*
 * Plays back a time-ordered queue of input events into an Input. add() inserts each event at its
 * place in time, and feedUntil() takes the due ones off the front and passes them to the matching
 * Input call.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

void feed(const InputEvent& event, Input& input) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::Down:
            input.pressMouse(0, event.position);
            break;
        case Kind::Move:
            input.moveMouse(event.position);
            break;
        case Kind::Up:
            input.releaseMouse(0, event.position);
            break;
        case Kind::Key:
            input.pressKey(event.key);
            break;
        case Kind::TouchDown:
            input.touchDown(event.finger, event.position);
            break;
        case Kind::TouchMove:
            input.touchMove(event.finger, event.position);
            break;
        case Kind::TouchUp:
            input.touchUp(event.finger, event.position);
            break;
        case Kind::FocusLost:
            input.loseFocus(FocusLoss::Unfocused);
            break;
        case Kind::FocusGained:
            input.regainFocus();
            break;
    }
}

}  // namespace

void InputScript::add(InputEvent event) {
    // Finds the first event strictly later than the new one: adding time 2 to 1, 2, 2, 3 places it
    // just before the 3.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](double time, const InputEvent& e) { return time < e.time; });
    events_.insert(at, event);
}

void InputScript::feedUntil(double time, Input& input) {
    // All due events land in the same frame, so a press at 0.10 and a release at 0.12 fed together
    // at 0.20 set both button flags.
    while (!events_.empty() && events_.front().time <= time) {
        feed(events_.front(), input);
        events_.pop_front();
    }
}

double InputScript::nextTime() const {
    return finished() ? std::numeric_limits<double>::infinity() : events_.front().time;
}

}  // namespace platform
