#include "platform/render/camera_brain.h"

#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

float easeInOut(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

void CameraBrain::describe(Fields<CameraBrain>& f) {
    f.field("blendTime", &CameraBrain::blendTime);
}

void CameraBrain::onEnable() {
    RenderSystem::of(world()).add(*this);
}

void CameraBrain::onDisable() {
    if (auto* system = world().module<RenderSystem>()) system->remove(*this);
}

CameraBrain::Pose CameraBrain::currentPose() const {
    const Camera* camera = getComponent<Camera>();
    return {object().position(), object().rotation(), camera ? camera->fieldOfView : 60.0f};
}

void CameraBrain::show(const Pose& pose) {
    object().setPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = getComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
    hasShown_ = true;
}

void CameraBrain::apply(float deltaTime) {
    VirtualCamera* live = RenderSystem::of(world()).liveVirtualCamera();
    if (!live) {
        live_.reset();
        return;
    }
    if (live != live_.get()) {
        live_ = live;
        blending_ = hasShown_ && blendTime > 0;
        blendFrom_ = currentPose();
        blendElapsed_ = 0;
    }
    const Pose target{live->object().position(), live->object().rotation(), live->fieldOfView};
    if (!blending_) {
        show(target);
        return;
    }
    blendElapsed_ += deltaTime;
    const float t = clamp01(blendElapsed_ / blendTime);
    if (t >= 1) blending_ = false;
    const float s = easeInOut(t);
    show({lerp(blendFrom_.position, target.position, s),
          slerp(blendFrom_.rotation, target.rotation, s),
          blendFrom_.fieldOfView + (target.fieldOfView - blendFrom_.fieldOfView) * s});
}

}  // namespace platform
