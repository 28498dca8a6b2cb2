#include "platform/render/virtual_camera.h"

#include <cmath>

#include "platform/render/render_system.h"
#include "platform/scene/world.h"

namespace platform {

void VirtualCamera::describe(Fields<VirtualCamera>& f) {
    f.field("priority", &VirtualCamera::priority)
        .field("follow", &VirtualCamera::follow)
        .field("lookAt", &VirtualCamera::lookAt)
        .field("followOffset", &VirtualCamera::followOffset)
        .field("damping", &VirtualCamera::damping)
        .field("fieldOfView", &VirtualCamera::fieldOfView);
}

void VirtualCamera::onEnable() {
    activationOrder_ = RenderSystem::of(world()).add(*this);
}

void VirtualCamera::onDisable() {
    if (auto* system = world().module<RenderSystem>()) system->remove(*this);
}

void VirtualCamera::track(float deltaTime) {
    if (Object* target = follow.get()) {
        const Vec3 wanted = target->position() + followOffset;
        const Vec3 here = object().position();
        const float t = damping > 0 ? 1.0f - std::exp(-deltaTime / damping) : 1.0f;
        object().setPosition(here + (wanted - here) * t);
    }
    if (Object* target = lookAt.get()) {
        const Vec3 toTarget = target->position() - object().position();
        // Sitting on the target gives no direction: keep the last one.
        if (normalize(toTarget) != Vec3::zero())
            object().setRotation(Quat::lookRotation(toTarget, Vec3::up()));
    }
}

}  // namespace platform
