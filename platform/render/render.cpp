/*
 * Hands the camera, mesh, line and particle component types to the registry, each with the text
 * name it is registered under; a new render component needs its own line here.
 */
#include "platform/render/render.h"

#include "platform/scene/component_registry.h"

namespace platform {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>("Camera");
    registry.add<CameraBrain>("CameraBrain");
    registry.add<CameraShake>("CameraShake");
    registry.add<VirtualCamera>("VirtualCamera");
    registry.add<MeshFilter>("MeshFilter");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<LineRenderer>("LineRenderer");
    registry.add<ParticleSystem>("ParticleSystem");
}

}  // namespace platform
