/*
 * Routes each pointer event to Input's mouse or touch calls by its device. Touches first pass
 * through a map from the system's finger ids to small ones; an entry is made when a finger goes
 * down and lives until it is lifted or cancelled.
 */
#include "platform/input/pointer_feed.h"

#include <algorithm>

#include "platform/input/input.h"

namespace platform {

// Returns the finger's small id, or -1 when it is unknown and may not be added. With 0, 1 and 2
// down, lifting 1 makes the next new finger 1 again.
int PointerFeed::fingerId(std::int64_t systemId, bool allocate) {
    if (auto it = fingers_.find(systemId); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& finger) { return finger.second == id; }))
        ++id;
    fingers_[systemId] = id;
    return id;
}

void PointerFeed::apply(const PointerEvent& e, Input& input) {
    if (e.synthesized) return;
    if (e.device == PointerEvent::Device::Mouse) {
        const int button = static_cast<int>(e.id);
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                // Moves first, so the press happens with the mouse already at its position.
                input.moveMouse(e.position);
                input.pressMouse(button, e.position);
                break;
            case PointerEvent::Kind::Move:
                input.moveMouse(e.position);
                break;
            case PointerEvent::Kind::Up:
            case PointerEvent::Kind::Cancel:
                input.releaseMouse(button, e.position);
                break;
        }
        return;
    }
    const int finger = fingerId(e.id, e.kind == PointerEvent::Kind::Down);
    if (finger < 0) return;  // a finger that went down before the game could see it
    switch (e.kind) {
        case PointerEvent::Kind::Down:
            input.touchDown(finger, e.position);
            break;
        case PointerEvent::Kind::Move:
            input.touchMove(finger, e.position);
            break;
        case PointerEvent::Kind::Up:
            input.touchUp(finger, e.position);
            // Frees the small id for the next finger.
            fingers_.erase(e.id);
            break;
        case PointerEvent::Kind::Cancel:
            input.touchCancel(finger);
            fingers_.erase(e.id);
            break;
    }
}

}  // namespace platform
