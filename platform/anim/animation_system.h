#pragma once

#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/world_module.h"

namespace platform {

class Animator;
class World;

// The world module that runs every live animator once a frame, after the updates (clip events
// and root motion), in the order the animators woke.
class AnimationSystem : public WorldModule {
public:
    // The world's animation system, one of the modules the world is made with.
    static AnimationSystem& of(World& world);

    void add(Animator& animator);
    void animate() override;

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace platform
