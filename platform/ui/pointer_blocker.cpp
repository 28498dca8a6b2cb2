/*
 * Keeps screen rectangles on the UiSystem's blocker list while they are enabled, and answers
 * whether the mouse or a finger is over the UI. Those answers join two sources: the blocker
 * rectangles, tested first, and the graphics hit by a raycast.
 */
#include "platform/ui/pointer_blocker.h"


#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// Over a blocking rectangle, or over a UI element that catches the pointer.
bool isOverUI(World& world, Vec2 pixel) {
    // A world with no UI system has nothing to be over. The raycast may lay the UI out first, so
    // its answer fits the current tree.
    UiSystem* ui = UiSystem::find(world);
    return ui && (ui->blocked(pixel) || ui->raycast(pixel) != nullptr);
}

}  // namespace

void PointerBlocker::describe(Fields<PointerBlocker>& f) {
    f.property<Vec4>("rect", [](PointerBlocker& b, Vec4 r) {
         // The scene's four numbers arrive as a Vec4, whose z and w hold the width and height.
         b.rect = Rect{r.x, r.y, r.z, r.w};
     }).field("blocksRaycasts", &PointerBlocker::blocksRaycasts);
}

bool PointerBlocker::blocks(Vec2 pixel) const {
    return blocksRaycasts && isActiveAndEnabled() && rect.contains(pixel);
}

void PointerBlocker::onEnable() {
    UiSystem::of(world()).add(*this);
}

void PointerBlocker::onDisable() {
    UiSystem::of(world()).remove(*this);
}

namespace ui {

bool isPointerOverUI(World& world) {
    return isOverUI(world, world.input().mousePosition());
}

bool isPointerOverUI(World& world, int fingerId) {
    const Input& input = world.input();
    for (int i = 0; i < input.touchCount(); ++i)
        if (input.touch(i).fingerId == fingerId) return isOverUI(world, input.touch(i).position);
    return false;
}

}  // namespace ui

}  // namespace platform
