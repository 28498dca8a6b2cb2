#include "platform/ui/grid_layout.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace platform {

void GridLayout::describe(Fields<GridLayout>& f) {
    f.field("cellSize", &GridLayout::cellSize)
        .field("spacing", &GridLayout::spacing)
        .field("constraintCount", &GridLayout::constraintCount)
        .field("paddingTop", &GridLayout::paddingTop);
}

void GridLayout::arrange(const RectTransform& self) const {
    const int columns = std::max(1, constraintCount);
    const float rowWidth = columns * cellSize.x + (columns - 1) * spacing.x;
    int index = 0;
    const Object& parent = self.object();
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        Object* child = parent.child(i);
        auto* rect = child->getComponent<RectTransform>();
        if (!rect || !child->activeSelf()) continue;
        const int col = index % columns;
        const int row = index / columns;
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
        rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = cellSize;
        rect->anchoredPosition = {
            -rowWidth * 0.5f + cellSize.x * 0.5f + col * (cellSize.x + spacing.x),
            -(paddingTop + cellSize.y * 0.5f + row * (cellSize.y + spacing.y))};
        ++index;
    }
}

}  // namespace platform
