/*
 * Moves the content rectangle by changing its anchoredPosition, in step with the pointer while
 * dragging and by its remaining speed afterwards. tick() runs before the layout because it changes
 * a layout input; keepInBounds() runs after, because it compares the laid-out rectangles.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

void ScrollRect::describe(Fields<ScrollRect>& f) {
    f.field("content", &ScrollRect::content)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate);
}

void ScrollRect::onEnable() {
    UiSystem::of(world()).add(*this);
}

void ScrollRect::onDisable() {
    if (auto* ui = UiSystem::find(world())) ui->remove(*this);
}

void ScrollRect::beginDrag() {
    dragging_ = true;
    velocity = 0;
}

void ScrollRect::drag(float dy, float dt) {
    RectTransform* moved = content.get();
    if (!moved) return;
    moved->setAnchoredPosition(moved->anchoredPosition() + Vec2{0, dy});
    // A step that took no time still moves the content but leaves the last speed alone.
    if (dt > 0) velocity = dy / dt;
}

void ScrollRect::endDrag() {
    dragging_ = false;
    if (!inertia) velocity = 0;
}

void ScrollRect::tick(float dt) {
    RectTransform* moved = content.get();
    if (!moved) return;
    if (!dragging_ && velocity != 0) {
        moved->setAnchoredPosition(moved->anchoredPosition() + Vec2{0, velocity * dt});
        // Raising the rate to dt makes the decay independent of the frame rate: at 0.135, a speed
        // of 1000 is 135 after one second, however the second is split.
        velocity *= std::pow(decelerationRate, dt);
        if (std::abs(velocity) < 1) velocity = 0;
    }
}

// Content taller than the viewport may move between its top edge at the viewport's top and its
// bottom edge at the viewport's bottom; shorter content stays at the top.
bool ScrollRect::keepInBounds() {
    RectTransform* moved = content.get();
    const auto* view = getComponent<RectTransform>();
    if (!moved || !view) return false;
    const Rect& c = moved->rect();
    const Rect& v = view->rect();
    float shift = 0;
    // A viewport from -500 to 500 and content from -400 to 1100 give a shift of -100, bringing the
    // content's foot down to the viewport's.
    if (c.yMax() < v.yMax() || c.height <= v.height)
        shift = v.yMax() - c.yMax();
    else if (c.y > v.y)
        shift = v.y - c.y;
    // Ignores rounding noise, so a view at rest does not report a move and cause another layout.
    if (std::abs(shift) < 0.001f) return false;
    moved->setAnchoredPosition(moved->anchoredPosition() + Vec2{0, shift});
    velocity = 0;
    return true;
}

}  // namespace platform
