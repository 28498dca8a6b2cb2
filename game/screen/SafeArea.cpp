/*
 * Fits a panel's anchors to the safe area, polling each frame and doing the work only on a change.
 * Refresh compares the current area, screen size and orientation with the last ones applied, then
 * hands over to ApplySafeArea. In the editor, GetSafeArea can replace the real area with that of a
 * simulated device.
 */
#include "game/screen/SafeArea.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// Every orientation other than Portrait counts as Landscape.
SafeArea::FitOrientation orientationOf(const Screen& s) {
    return s.orientation() == Orientation::Portrait ? SafeArea::FitOrientation::Portrait
                                                    : SafeArea::FitOrientation::Landscape;
}

// Exact comparison is enough, because an unchanged screen yields the same floats each time.
bool same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void SafeArea::awake() {
    Panel = Ref<RectTransform>(getComponent<RectTransform>());
    // Without a RectTransform there is nothing to fit, so the whole object is destroyed, not just
    // this component.
    if (!Panel) {
        log::error("Cannot apply safe area - no RectTransform found on " + object().name());
        world().destroy(object());
        return;
    }
    Refresh();
}

void SafeArea::update() {
    Refresh();
}

void SafeArea::Refresh() {
    const Rect s = GetSafeArea();
    const Screen& display = world().screen();
    // The Conform switches are not compared, so flipping one takes effect at the next change of
    // screen or area.
    if (same(s, LastSafeArea) && display.width == LastScreenWidth &&
        display.height == LastScreenHeight && orientationOf(display) == LastOrientation)
        return;
    LastScreenWidth = display.width;
    LastScreenHeight = display.height;
    LastOrientation = orientationOf(display);
    ApplySafeArea(s);
}

Rect SafeArea::GetSafeArea() const {
    const Screen& display = world().screen();
    Rect s = display.safeArea;
    // Outside the editor the simulated device is ignored.
    if (!world().time().isEditor || Sim == SimDevice::None) return s;
    // The iPhoneX pair is the starting value, so that device needs no case of its own.
    const std::array<Rect, 2>* pair = &NSA_iPhoneX;
    switch (Sim) {
        case SimDevice::iPhoneXsMax:
            pair = &NSA_iPhoneXsMax;
            break;
        case SimDevice::Pixel3XL_LSL:
            pair = &NSA_Pixel3XL_LSL;
            break;
        case SimDevice::Pixel3XL_LSR:
            pair = &NSA_Pixel3XL_LSR;
            break;
        default:
            break;
    }
    // The first entry is for a screen taller than wide, the second for the rest, a square one
    // included.
    const Rect& n = display.height > display.width ? (*pair)[0] : (*pair)[1];
    const float w = static_cast<float>(display.width);
    const float h = static_cast<float>(display.height);
    // The table holds fractions, scaled here to pixels: a height fraction of 0.9039409 on a 2000
    // pixel high screen gives about 1808.
    return {w * n.x, h * n.y, w * n.width, h * n.height};
}

void SafeArea::ApplySafeArea(Rect r) {
    // Stored before the axes are adjusted below, since Refresh compares against the raw area;
    // storing the adjusted one would cause a refit every frame.
    LastSafeArea = r;
    const Screen& display = world().screen();
    const float w = static_cast<float>(display.width);
    const float h = static_cast<float>(display.height);
    if (!ConformX) {
        r.x = 0;
        r.width = w;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = h;
    }
    RectTransform* panel = Panel.get();
    if (panel && display.width >= 1 && display.height >= 1) {
        // On a 1000 by 2000 screen, an area from y 100 with height 1800 gives anchors from 0.05 to
        // 0.95 vertically.
        const Vec2 min{r.x / w, r.y / h};
        const Vec2 max{(r.x + r.width) / w, (r.y + r.height) / h};
        if (min.x >= 0 && min.y >= 0 && max.x >= 0 && max.y >= 0) {
            panel->setAnchors(min, max);
        }
    }
    if (Logging)
        log::info(
            format("New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents "
                   "w={5}, h={6}",
                   object().name(), r.x, r.y, r.width, r.height, display.width, display.height));
}

void SafeArea::describe(platform::Fields<SafeArea>& f) {
    f.field("ConformX", &SafeArea::ConformX)
        .field("ConformY", &SafeArea::ConformY)
        .field("Logging", &SafeArea::Logging);
}
