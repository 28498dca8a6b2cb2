/*
 * Places the active children of a grid's object by turning a running index into a column and a
 * row, then writing anchors, pivot, size and position through the rectangle setters. It sets
 * inputs only: the children's rectangles follow when they are laid out.
 */
#include "platform/ui/grid_layout.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace platform {

void GridLayout::describe(Fields<GridLayout>& f) {
    f.field("cellSize", &GridLayout::cellSize_)
        .field("spacing", &GridLayout::spacing_)
        .field("constraintCount", &GridLayout::constraintCount_)
        .field("paddingTop", &GridLayout::paddingTop_);
}

void GridLayout::arrange(const RectTransform& self) const {
    // At least one column, so the division and remainder below never meet zero.
    const int columns = std::max(1, constraintCount_);
    const float rowWidth = columns * cellSize_.x + (columns - 1) * spacing_.x;
    int index = 0;
    const Object& parent = self.object();
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        Object* child = parent.child(i);
        auto* rect = child->getComponent<RectTransform>();
        if (!rect || !child->activeSelf()) continue;
        const int col = index % columns;
        const int row = index / columns;
        rect->setAnchors({0.5f, 1}, {0.5f, 1});
        rect->setPivot({0.5f, 0.5f});
        rect->setSizeDelta(cellSize_);
        // Offsets run from the parent's top centre to the cell's centre. Three 100-unit columns
        // spaced by 10 make a row of 320, with centres at -110, 0 and 110.
        rect->setAnchoredPosition(
            {-rowWidth * 0.5f + cellSize_.x * 0.5f + col * (cellSize_.x + spacing_.x),
             -(paddingTop_ + cellSize_.y * 0.5f + row * (cellSize_.y + spacing_.y))});
        ++index;
    }
}

}  // namespace platform
