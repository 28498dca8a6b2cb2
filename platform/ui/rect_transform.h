#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// A UI rectangle. Its anchors are fractions of the parent's rectangle; the rectangle spans the
// anchor box grown by sizeDelta, with its pivot at the anchor box's pivot point moved by
// anchoredPosition. Units are canvas units (the reference resolution), y up.
//
// The layout writes the object's local position as the pivot's offset from the parent's pivot, so
// world positions of UI objects are canvas positions. Game code that moves a UI object goes through
// setLocalPosition() / setPosition(), which the next layout turns back into anchoredPosition.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{};

    // Scene data: the five fields above, each as [x, y].
    static void describe(Fields<RectTransform>& f);

    void setLocalPosition(Vec3 local);
    void setPosition(Vec3 world);

    // Results of the last layout: the rectangle in canvas units (origin at the canvas centre) and
    // in screen pixels (origin at the bottom-left).
    const Rect& rect() const { return rect_; }
    const Rect& screenRect() const { return screenRect_; }
    // The size in canvas units as the layout sees it now.
    Vec2 size() const { return {rect_.width, rect_.height}; }
    // The sizeDelta that an instance of `from` starts with: its root rectangle's, else the
    // default. For laying out copies of a template before they are made.
    static Vec2 sizeDeltaOf(const Template& from);

    // Lays this rectangle out inside `parent` (canvas units) whose pivot lies at `parentPivot`;
    // `scale` is pixels per canvas unit and `canvasSize` the canvas in canvas units.
    void layout(const Rect& parent, Vec2 parentPivot, float scale, Vec2 canvasSize);
    Vec2 pivotPoint() const { return pivotPoint_; }

private:
    Rect rect_{};
    Rect screenRect_{};
    Vec2 pivotPoint_{};
    bool movedByCode_ = false;
};

}  // namespace platform
