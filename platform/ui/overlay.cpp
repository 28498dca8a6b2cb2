#include "platform/ui/overlay.h"

#include "platform/scene/world.h"

namespace platform {

Overlay& Overlay::of(World& world) {
    return world.moduleOf<Overlay>("Overlay");
}

void Overlay::label(Rect rect, std::string text, int fontSize, Color color) {
    labels_.push_back({rect, std::move(text), fontSize, color});
}

void Overlay::present() {
    labels_.clear();
    world_.forEachActiveComponent(Hook::Gui, [](Component& c) { c.onGUI(); });
}

}  // namespace platform
