#include "platform/ui/grid_layout.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

void GridLayout::describe(Fields<GridLayout>& f) {
    f.field("cellSize", &GridLayout::cellSize_)
        .field("spacing", &GridLayout::spacing_)
        .field("constraintCount", &GridLayout::constraintCount_)
        .field("paddingTop", &GridLayout::paddingTop_);
}

void GridLayout::changed() const {
    if (!attached()) return;
    if (UiSystem* ui = UiSystem::find(world())) ui->invalidate();
}

void GridLayout::setCellSize(Vec2 size) {
    if (size == cellSize_) return;
    cellSize_ = size;
    changed();
}

void GridLayout::setSpacing(Vec2 spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    changed();
}

void GridLayout::setConstraintCount(int count) {
    if (count == constraintCount_) return;
    constraintCount_ = count;
    changed();
}

void GridLayout::setPaddingTop(float padding) {
    if (padding == paddingTop_) return;
    paddingTop_ = padding;
    changed();
}

void GridLayout::arrange(const RectTransform& self) const {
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
        rect->setAnchoredPosition(
            {-rowWidth * 0.5f + cellSize_.x * 0.5f + col * (cellSize_.x + spacing_.x),
             -(paddingTop_ + cellSize_.y * 0.5f + row * (cellSize_.y + spacing_.y))});
        ++index;
    }
}

}  // namespace platform
