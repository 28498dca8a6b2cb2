#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

class RectTransform;

// A vertical scroll view: its own rectangle is the viewport, `content` the rectangle that moves.
// The pointer drags the content; on release it keeps its speed, which decays by
// `decelerationRate` per second, and it never leaves the viewport's bounds.
class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float velocity = 0;  // canvas units per second, along y

    // Scene data: "content" (object path), "inertia", "decelerationRate".
    static void describe(Fields<ScrollRect>& f);

    bool dragging() const { return dragging_; }
    void beginDrag();
    // Moves the content by `dy` canvas units during a drag that took `dt` seconds.
    void drag(float dy, float dt);
    void endDrag();
    void onEnable() override;
    void onDisable() override;
    // Coasting, once per frame before the layout.
    void tick(float dt);
    // Pulls the laid-out content back inside the bounds; true when it moved.
    bool keepInBounds();

private:
    bool dragging_ = false;
};

}  // namespace platform
