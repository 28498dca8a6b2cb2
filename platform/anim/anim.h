#pragma once

// Animation: controllers (state machines over clips, driven by bool and trigger parameters),
// clips keying child nodes, clip events sent as named messages, and root motion. An Animator
// component plays a controller; the AnimationSystem module runs the animators once a frame.

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"

namespace platform {

class ComponentRegistry;

// Registers the animation components ("Animator") under their class names.
void registerAnimComponents(ComponentRegistry& registry);

}  // namespace platform
