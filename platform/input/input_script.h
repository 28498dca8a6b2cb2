#pragma once

#include <deque>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace platform {

// One timed input event. Down, Move and Up are the left mouse button; the touch kinds use finger;
// FocusLost and FocusGained are the window going out of sight (unfocused) and coming back.
struct InputEvent {
    enum class Kind { Down, Move, Up, Key, TouchDown, TouchMove, TouchUp, FocusLost, FocusGained };
    double time = 0;  // seconds
    Kind kind = Kind::Down;
    Vec2 position{};
    int finger = 0;
    Key key = Key::Unknown;
};

// Timed input for headless runs and tests. Each frame, after Input::beginFrame(), the runner feeds
// the events that are due.
class InputScript {
public:
    // Keeps the events sorted by time; events of equal time keep the order they were added in.
    // An event due earlier than one already fed is fed on the next feedUntil().
    void add(InputEvent event);
    // Feeds, in order, every event not fed yet whose time is at most time.
    void feedUntil(double time, Input& input);
    bool finished() const { return events_.empty(); }
    // The time of the next event to feed; +infinity when finished.
    double nextTime() const;

private:
    std::deque<InputEvent> events_;  // not fed yet; fed ones are dropped so long runs stay flat
};

}  // namespace platform
