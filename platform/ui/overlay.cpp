/*
 * Rebuilds the list of overlay labels on each present() by asking the active components for
 * theirs, then adds the standing notice; addToScreen() copies the result out, so it has to run
 * after present().
 */
#include "platform/ui/overlay.h"

#include <algorithm>

#include "platform/input/screen.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
constexpr Color kNoticeColor{1.0f, 0.85f, 0.3f, 1.0f};
}  // namespace

Overlay& Overlay::of(World& world) {
    return world.moduleOf<Overlay>("Overlay");
}

void Overlay::label(Rect rect, std::string text, int fontSize, Color color) {
    labels_.push_back({rect, std::move(text), fontSize, color});
}

void Overlay::addToScreen(ScreenDraw& screen) {
    screen.labels.insert(screen.labels.end(), labels_.begin(), labels_.end());
}

void Overlay::present() {
    // Labels last one present; without this, those of earlier frames would pile up.
    labels_.clear();
    world_.forEachActiveComponent(Hook::Gui, [](Component& c) { c.onGUI(); });
    if (notice_.empty()) return;
    const Screen& shown = world_.screen();
    const Rect& safe = shown.safeArea;  // from the bottom-left; labels are from the top-left
    const int fontSize = std::max(12, shown.height / 40);
    const float margin = 0.5f * static_cast<float>(fontSize);
    const float lineHeight = 1.5f * static_cast<float>(fontSize);
    labels_.push_back({{safe.x + margin, static_cast<float>(shown.height) - safe.y - lineHeight,
                        safe.width - 2 * margin, lineHeight},
                       notice_,
                       fontSize,
                       kNoticeColor,
                       true});
}

}  // namespace platform
