#include "platform/anim/animation_system.h"

#include <algorithm>
#include <memory>

#include "platform/anim/animator.h"
#include "platform/scene/world.h"

namespace platform {

AnimationSystem& AnimationSystem::of(World& world) {
    return world.moduleOf<AnimationSystem>("AnimationSystem");
}

void AnimationSystem::add(Animator& animator) {
    animators_.emplace_back(&animator);
}

void AnimationSystem::animate() {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    // Copied: clip events may create animators, which start with the next frame.
    const auto animators = animators_;
    for (const auto& ref : animators) {
        // Held for the call: an event handler may destroy the animator's object at once.
        const auto animator = ref.weak().lock();
        if (animator && animator->isActiveAndEnabled())
            animator->animate(animator->world().time().deltaTime);
    }
}

}  // namespace platform
