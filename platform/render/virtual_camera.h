#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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
class Renderer;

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
    // A remembered framing whose inputs all hold now, so that working it out again would come
    // out the same; null when none does.
    struct Framing;
    const Framing* framingThatHolds(int width, int height) const;

    std::uint64_t activationOrder_ = 0;
    // A framing: everything it was worked out from, and the position it set (none when nothing
    // on the layers was found). Renderers are only read while the world's tree version
    // holds, so none of them can have gone.
    struct Framing {
        std::uint64_t tree = 0;
        int width = 0, height = 0;
        float fieldOfView = 0, margin = 0;
        int layers = 0;
        Vec3 position;
        Quat rotation;
        std::vector<const Renderer*> renderers;
        std::vector<Bounds> bounds;
        std::optional<Vec3> result;
    };
    // The last two: rounding can leave a framed camera stepping between two positions a unit
    // of the last place apart, each framing back to the other.
    std::optional<Framing> framings_[2];
};

}  // namespace platform
