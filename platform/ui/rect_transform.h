#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/layout_input.h"

namespace platform {

// A UI rectangle. Its anchors are fractions of the parent's rectangle; the rectangle spans the
// anchor box grown by sizeDelta, with its pivot at the anchor box's pivot point moved by
// anchoredPosition. Units are canvas units (the reference resolution), y up.
//
// The layout writes the object's local position as the pivot's offset from the parent's pivot, so
// world positions of UI objects are canvas positions. Game code that moves a UI object goes through
// setLocalPosition() / setPosition(), which the next layout turns back into anchoredPosition.
//
// The layout is only redone when something it reads changed, so the five values below are set
// through their setters, which tell the world's UI (a value set to what it is changes nothing).
class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchorMin(Vec2 v) { setLayoutInput(*this, anchorMin_, v); }
    void setAnchorMax(Vec2 v) { setLayoutInput(*this, anchorMax_, v); }
    void setAnchors(Vec2 min, Vec2 max) {
        setAnchorMin(min);
        setAnchorMax(max);
    }
    void setPivot(Vec2 v) { setLayoutInput(*this, pivot_, v); }
    void setSizeDelta(Vec2 v) { setLayoutInput(*this, sizeDelta_, v); }
    void setAnchoredPosition(Vec2 v) { setLayoutInput(*this, anchoredPosition_, v); }

    // Scene data: "anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition", each as
    // [x, y].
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
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_{};
    Rect rect_{};
    Rect screenRect_{};
    Vec2 pivotPoint_{};
    bool movedByCode_ = false;
};

}  // namespace platform
