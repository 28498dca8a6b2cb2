#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/layout_input.h"

namespace platform {

class RectTransform;

// Arranges the active child rectangles of its object in rows of `constraintCount` cells, from the
// top, each row centred horizontally. Switched off (disabled), it leaves the children where they
// are. Its settings change through setters, which tell the world's UI to lay out again.
class GridLayout : public Component {
public:
    Vec2 cellSize() const { return cellSize_; }
    Vec2 spacing() const { return spacing_; }
    int constraintCount() const { return constraintCount_; }
    float paddingTop() const { return paddingTop_; }
    void setCellSize(Vec2 size) { setLayoutInput(*this, cellSize_, size); }
    void setSpacing(Vec2 spacing) { setLayoutInput(*this, spacing_, spacing); }
    void setConstraintCount(int count) { setLayoutInput(*this, constraintCount_, count); }
    void setPaddingTop(float padding) { setLayoutInput(*this, paddingTop_, padding); }

    // Scene data: "cellSize", "spacing", "constraintCount", "paddingTop".
    static void describe(Fields<GridLayout>& f);

    // Places the children of `self`'s object; the layout pass calls it while enabled.
    void arrange(const RectTransform& self) const;

private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{0, 0};
    int constraintCount_ = 3;
    float paddingTop_ = 0;
};

}  // namespace platform
