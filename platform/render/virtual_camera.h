#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// A pose the main camera can take, chosen by priority (see CameraBrain). Each frame, before the
// brains run, it moves its own object: with a follow target to the target's position plus
// `followOffset` (world axes), with a look-at target it turns its forward axis toward that
// target (world up). Without targets it keeps the pose its object has. With `frameLayers` it
// then slides along its forward axis until the renderers on those layers fill the screen's
// aspect, `frameMargin` of the view's half-width and half-height left free on every side.
class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<Object> follow;
    Ref<Object> lookAt;
    Vec3 followOffset{0, 0, -10};
    // Seconds (real time) in which the follow lag shrinks to about a third; 0 follows exactly.
    float damping = 0;
    float fieldOfView = 60;
    LayerMask frameLayers;  // none: the pose is left as the targets make it
    float frameMargin = 0.05f;

    static void describe(Fields<VirtualCamera>& f);

    // Among equal priorities the most recently enabled camera wins.
    std::uint64_t activationOrder() const { return activationOrder_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderSystem;
    // Moves the object after its targets; `deltaTime` is the frame's real duration.
    void track(float deltaTime);
    // Slides along the forward axis so that what `frameLayers` holds is just in view.
    void frameLayersInView();

    std::uint64_t activationOrder_ = 0;
};

}  // namespace platform
