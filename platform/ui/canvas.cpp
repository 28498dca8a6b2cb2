/*
 * Turns a screen size into a pixels-per-unit scale and keeps the canvas on the world's UiSystem
 * list while it is enabled.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/ui/ui_system.h"

namespace platform {

void Canvas::describe(Fields<Canvas>& f) {
    f.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("worldCamera", &Canvas::worldCamera);
}

float Canvas::scaleFactor(Vec2 screenSize) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 ||
        screenSize.y <= 0)
        return 1;
    // With a 1080x1920 reference and a match of 0.5, a 1080x2400 screen gives w = 0 and h = 0.322,
    // so the scale is 2^0.161, about 1.118.
    const float w = std::log2(screenSize.x / referenceResolution.x);
    const float h = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

void Canvas::onEnable() {
    UiSystem::of(world()).add(*this);
}

void Canvas::onDisable() {
    if (auto* ui = UiSystem::find(world())) ui->remove(*this);
}

}  // namespace platform
