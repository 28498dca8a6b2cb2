#pragma once

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// Shakes the main cameras once when its object first comes alive, as an effect's jolt: scene
// data "amplitude" (units), "duration" (seconds of real time) and "frequency" (swings a second).
class CameraShake : public Component {
public:
    float amplitude = 0.15f;
    float duration = 0.35f;
    float frequency = 18;

    static void describe(Fields<CameraShake>& f);

protected:
    void awake() override;
};

}  // namespace platform
