/*
 * Passes its three scene values to the world's RenderSystem when the object wakes, and keeps no
 * state of the shake it asked for.
 */
#include "platform/render/camera_shake.h"

#include "platform/render/render_system.h"
#include "platform/scene/world.h"

namespace platform {

void CameraShake::describe(Fields<CameraShake>& f) {
    f.field("amplitude", &CameraShake::amplitude)
        .field("duration", &CameraShake::duration)
        .field("frequency", &CameraShake::frequency);
}

void CameraShake::awake() {
    RenderSystem::of(world()).shakeCameras(amplitude, duration, frequency);
}

}  // namespace platform
