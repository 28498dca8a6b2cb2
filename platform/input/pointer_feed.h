#pragma once

#include <cstdint>
#include <map>

#include "platform/core/math.h"

namespace platform {

class Input;

// A pointer event as the window system reports it, before it reaches Input. `synthesized`
// marks the copies that the system makes of one device's events for the other (mouse events
// from touches, touches from the mouse): the game reads each press once, from its own device.
struct PointerEvent {
    enum class Device { Mouse, Touch };
    enum class Kind { Down, Move, Up, Cancel };
    Device device = Device::Mouse;
    Kind kind = Kind::Down;
    bool synthesized = false;
    std::int64_t id = 0;  // the mouse button (0 left, 1 right, 2 middle) or the system's finger
    Vec2 position;        // pixels, origin at the bottom-left
};

// Hands pointer events to Input: drops the synthesized ones and gives fingers small ids (0 for
// the first finger down, then the lowest free one), as the game expects.
class PointerFeed {
public:
    void apply(const PointerEvent& event, Input& input);

private:
    int fingerId(std::int64_t systemId, bool allocate);
    std::map<std::int64_t, int> fingers_;
};

}  // namespace platform
