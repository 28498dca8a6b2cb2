/*
 * Makes Animator known to a component registry under its name.
 */
#include "platform/anim/anim.h"

#include "platform/scene/component_registry.h"

namespace platform {

void registerAnimComponents(ComponentRegistry& registry) {
    registry.add<Animator>("Animator");
}

}  // namespace platform
