#include "platform/ui/pointer_blocker.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// The enabled blockers of a world; they join when enabled and leave when disabled.
class PointerBlockers final : public WorldModule {
public:
    static PointerBlockers* find(World& world) { return world.module<PointerBlockers>(); }
    static PointerBlockers& of(World& world) {
        if (auto* found = find(world)) return *found;
        return world.addModule(std::make_unique<PointerBlockers>());
    }

    std::vector<PointerBlocker*> list;
};

// Over a blocking rectangle, or over a UI element that catches the pointer.
bool isOverUI(World& world, Vec2 pixel) {
    const auto* blockers = PointerBlockers::find(world);
    if (blockers && std::any_of(blockers->list.begin(), blockers->list.end(),
                                [&](const PointerBlocker* b) { return b->blocks(pixel); }))
        return true;
    auto* ui = UiSystem::find(world);
    return ui && ui->raycast(pixel) != nullptr;
}

}  // namespace

void PointerBlocker::describe(Fields<PointerBlocker>& f) {
    f.property<Vec4>("rect", [](PointerBlocker& b, Vec4 r) {
         b.rect = Rect{r.x, r.y, r.z, r.w};
     }).field("blocksRaycasts", &PointerBlocker::blocksRaycasts);
}

bool PointerBlocker::blocks(Vec2 pixel) const {
    return blocksRaycasts && isActiveAndEnabled() && rect.contains(pixel);
}

void PointerBlocker::onEnable() {
    PointerBlockers::of(world()).list.push_back(this);
}

void PointerBlocker::onDisable() {
    if (auto* blockers = PointerBlockers::find(world())) std::erase(blockers->list, this);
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
