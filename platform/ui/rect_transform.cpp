/*
 * Computes a rectangle from its parent's and writes the outcome to the object's local position.
 * Movement made by code travels the other way: the setters move the object and raise a flag, and
 * the next layout() works out the anchoredPosition that gives that place.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/content.h"
#include "platform/scene/object_desc.h"

namespace platform {

namespace {

Vec2 scaled(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

void RectTransform::describe(Fields<RectTransform>& f) {
    f.field("anchorMin", &RectTransform::anchorMin_)
        .field("anchorMax", &RectTransform::anchorMax_)
        .field("pivot", &RectTransform::pivot_)
        .field("sizeDelta", &RectTransform::sizeDelta_)
        .field("anchoredPosition", &RectTransform::anchoredPosition_);
}

void RectTransform::setLocalPosition(Vec3 local) {
    object().setLocalPosition(local);
    // Without the flag, the next layout would put the object back where the old anchoredPosition
    // says.
    movedByCode_ = true;
    layoutInputChanged(*this);
}

void RectTransform::setPosition(Vec3 world) {
    object().setPosition(world);
    movedByCode_ = true;
    layoutInputChanged(*this);
}

void RectTransform::layout(const Rect& parent, Vec2 parentPivot, float scale, Vec2 canvasSize) {
    // In a parent spanning -100 to 100, anchors 0 and 1 with sizeDelta -20 give a size of 180,
    // from -90 to 90 with a centred pivot.
    const Vec2 parentMin{parent.x, parent.y};
    const Vec2 parentSize{parent.width, parent.height};
    const Vec2 boxMin = parentMin + scaled(anchorMin_, parentSize);
    const Vec2 boxMax = parentMin + scaled(anchorMax_, parentSize);
    const Vec2 boxPivot = boxMin + scaled(boxMax - boxMin, pivot_);
    const Vec3 local = object().localPosition();
    if (movedByCode_) {
        // This is the offset formula below solved for anchoredPosition_, so the position the code
        // chose comes out unchanged.
        anchoredPosition_ = Vec2{local.x, local.y} - (boxPivot - parentPivot);
        movedByCode_ = false;
    }
    const Vec2 size = boxMax - boxMin + sizeDelta_;
    pivotPoint_ = boxPivot + anchoredPosition_;
    const Vec2 min = pivotPoint_ - scaled(size, pivot_);
    rect_ = {min.x, min.y, size.x, size.y};
    // Moves the origin from the canvas centre to the bottom-left corner before scaling: on a
    // canvas 1080 wide at scale 2, x = -30 becomes 1020.
    screenRect_ = {(min.x + canvasSize.x * 0.5f) * scale, (min.y + canvasSize.y * 0.5f) * scale,
                   size.x * scale, size.y * scale};
    const Vec2 offset = pivotPoint_ - parentPivot;
    // Goes to the object directly, as this class's own setter would mark the move as made by code
    // and ask for another layout. The depth z is kept.
    if (local.x != offset.x || local.y != offset.y)
        object().setLocalPosition({offset.x, offset.y, local.z});
}

Vec2 RectTransform::sizeDeltaOf(const Template& from) {
    for (const ComponentDesc& c : from.root().components) {
        if (!c.type || !c.type->prototype->is<RectTransform>()) continue;
        for (const FieldDesc& f : c.fields) {
            // Checked when the template was read; a value that is not two numbers is not used.
            const Json& v = f.value;
            if (f.name == "sizeDelta" && v.is_array() && v.size() == 2 && v[0].is_number() &&
                v[1].is_number())
                return {v[0].get<float>(), v[1].get<float>()};
        }
    }
    return RectTransform{}.sizeDelta_;
}

}  // namespace platform
