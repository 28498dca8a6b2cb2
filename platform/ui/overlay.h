#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/screen_layer.h"
#include "platform/scene/world_module.h"

namespace platform {

class World;

// The immediate-mode overlay: each frame, after the scene is drawn, every active component's
// onGUI() adds its labels; the window draws them on top, and headless runs can read them.
class Overlay : public WorldModule, public ScreenLayer {
public:
    explicit Overlay(World& world) : world_(world) {}
    static Overlay& of(World& world);

    void label(Rect rect, std::string text, int fontSize, Color color);
    const std::vector<OverlayLabel>& labels() const { return labels_; }

    // A line the player is shown at the foot of the safe area on every frame from now on, over
    // everything else (the game cannot save, say).
    void notice(std::string text) { notice_ = std::move(text); }

    void present() override;
    void addToScreen(ScreenDraw& screen) override;

private:
    World& world_;
    std::vector<OverlayLabel> labels_;
    std::string notice_;
};

}  // namespace platform
