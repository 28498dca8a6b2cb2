#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

class VirtualCamera;

// Puts its object (the main camera) where the live virtual camera is: the enabled one on an
// active object with the highest priority, the most recently enabled among equals. Runs each
// frame after the updates and animation, before visibility, and once when it starts. When the
// live camera changes it blends from the pose it showed to the new camera's over `blendTime`
// seconds of real time, easing in and out (0 cuts at once). The first camera it ever shows is
// cut to. The field of view follows too, when the object has a Camera. With no live virtual
// camera the pose is left alone. A shake jiggles the shown pose sideways and up, fading out over
// its seconds of real time.
class CameraBrain : public Component {
public:
    float blendTime = 0.5f;

    static void describe(Fields<CameraBrain>& f);

    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }

    // Starts a shake of up to `amplitude` units, `frequency` swings a second, unless a stronger
    // one is still going.
    void shake(float amplitude, float seconds, float frequency);
    bool isShaking() const { return shakeElapsed_ < shakeDuration_; }

protected:
    void onEnable() override;
    void onDisable() override;
    // Shows the live camera's pose before the first frame, so that a touch in that frame aims
    // through the pose that is drawn.
    void start() override;

private:
    friend class RenderSystem;
    // One frame of the rig; `deltaTime` is the frame's real duration.
    void apply(float deltaTime);

    struct Pose {
        Vec3 position;
        Quat rotation;
        float fieldOfView = 60;
    };
    Pose currentPose() const;
    void show(Pose pose, float deltaTime);
    Vec3 shakeOffset(const Quat& rotation, float deltaTime);

    Ref<VirtualCamera> live_;
    Pose blendFrom_;
    float blendElapsed_ = 0;
    bool blending_ = false;
    bool hasShown_ = false;
    float shakeAmplitude_ = 0;
    float shakeDuration_ = 0;
    float shakeFrequency_ = 0;
    float shakeElapsed_ = 0;
};

}  // namespace platform
