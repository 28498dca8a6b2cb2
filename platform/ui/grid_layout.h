#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

class RectTransform;

// Arranges the active child rectangles of its object in rows of `constraintCount` cells, from the
// top, each row centred horizontally. Switched off (disabled), it leaves the children where they
// are.
class GridLayout : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int constraintCount = 3;
    float paddingTop = 0;

    // Scene data: "cellSize", "spacing", "constraintCount", "paddingTop".
    static void describe(Fields<GridLayout>& f);

    // Places the children of `self`'s object; the layout pass calls it while enabled.
    void arrange(const RectTransform& self) const;
};

}  // namespace platform
