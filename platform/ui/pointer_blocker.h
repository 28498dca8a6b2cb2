#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// A screen rectangle that catches the pointer, so that a press on a button does not also act
// on the world below it. `rect` is in pixels with the origin at the bottom-left of the screen.
class PointerBlocker : public Component {
public:
    Rect rect;
    bool blocksRaycasts = true;

    // Scene data: "rect" as [x, y, width, height], "blocksRaycasts".
    static void describe(Fields<PointerBlocker>& f);

    // Whether it is enabled, on an active object, blocking, and `pixel` lies in its rectangle
    // (lower edges in, upper edges out).
    bool blocks(Vec2 pixel) const;

protected:
    void onEnable() override;
    void onDisable() override;
};

namespace ui {

// Whether the mouse pointer is over a blocking UI element.
bool isPointerOverUI(World& world);
// Whether the touch of this finger is over one; false when no such finger is down.
bool isPointerOverUI(World& world, int fingerId);

}  // namespace ui

}  // namespace platform
