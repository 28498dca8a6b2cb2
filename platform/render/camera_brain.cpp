/*
 * Moves its object, and the Camera on it, to the pose of the live virtual camera that the render
 * system reports. When the live one changes, apply blends from the pose on display to the new
 * target over blendTime; otherwise it follows the target directly. Both ways end in show, which
 * adds the shake on top and writes the result.
 */
#include "platform/render/camera_brain.h"

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

// Smoothstep: 0.25 gives about 0.16 and 0.5 gives 0.5, with zero slope at both ends so that a
// blend starts and stops softly.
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

// Virtual cameras are updated first so that apply reads their current poses. Nothing has been
// shown before the first apply that finds a live camera, so that one cuts instead of blending.
void CameraBrain::start() {
    RenderSystem& system = RenderSystem::of(world());
    system.trackVirtualCameras(0);
    apply(0);
}

void CameraBrain::onDisable() {
    if (auto* system = world().module<RenderSystem>()) system->remove(*this);
}

CameraBrain::Pose CameraBrain::currentPose() const {
    const Camera* camera = getComponent<Camera>();
    return {object().position(), object().rotation(), camera ? camera->fieldOfView : 60.0f};
}

void CameraBrain::shake(float amplitude, float seconds, float frequency) {
    if (seconds <= 0) return;
    // What is left of the running shake, falling linearly: amplitude 1 halfway through leaves 0.5,
    // so a new shake of 0.4 is ignored and one of 0.6 takes over from its start.
    const float left = isShaking() ? shakeAmplitude_ * (1 - shakeElapsed_ / shakeDuration_) : 0;
    if (amplitude < left) return;
    shakeAmplitude_ = amplitude;
    shakeDuration_ = seconds;
    shakeFrequency_ = frequency;
    shakeElapsed_ = 0;
}

// Advances the shake's clock, so it should run once per update. The squared fade leaves a quarter
// of the amplitude at half time.
Vec3 CameraBrain::shakeOffset(const Quat& rotation, float deltaTime) {
    if (!isShaking()) return {};
    shakeElapsed_ += deltaTime;
    const float fade = 1 - clamp01(shakeElapsed_ / shakeDuration_);
    const float a = shakeAmplitude_ * fade * fade;
    // Two swings out of step, so the jiggle does not run along one line.
    const float phase = 360 * kDeg2Rad * shakeFrequency_ * shakeElapsed_;
    // The offset runs along the view's own right and up axes, so the picture shifts sideways and
    // vertically but not in depth.
    return (rotation * Vec3::right() * std::sin(phase) +
            rotation * Vec3::up() * std::sin(phase * 1.3f + 1)) *
           a;
}

void CameraBrain::show(Pose pose, float deltaTime) {
    pose.position += shakeOffset(pose.rotation, deltaTime);
    object().setPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = getComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
    hasShown_ = true;
}

void CameraBrain::apply(float deltaTime) {
    VirtualCamera* live = RenderSystem::of(world()).liveVirtualCamera();
    if (!live) {
        // The object keeps its last pose. Forgetting the live camera makes the next one count as
        // new, even if it is the same.
        live_.reset();
        return;
    }
    if (live != live_.get()) {
        live_ = live;
        blending_ = hasShown_ && blendTime > 0;
        // Starts from what is on display, so a switch in the middle of a blend carries on from
        // there without a jump.
        blendFrom_ = currentPose();
        blendElapsed_ = 0;
    }
    // Read anew on each call, so a blend heads for a target that may itself be moving.
    const Pose target{live->object().position(), live->object().rotation(), live->fieldOfView};
    if (!blending_) {
        show(target, deltaTime);
        return;
    }
    blendElapsed_ += deltaTime;
    const float t = clamp01(blendElapsed_ / blendTime);
    if (t >= 1) blending_ = false;
    const float s = easeInOut(t);
    show({lerp(blendFrom_.position, target.position, s),
          slerp(blendFrom_.rotation, target.rotation, s),
          blendFrom_.fieldOfView + (target.fieldOfView - blendFrom_.fieldOfView) * s},
         deltaTime);
}

}  // namespace platform
