#pragma once

// Cameras, the camera rig, renderers, meshes and materials. Everything here works headless:
// visibility comes from the cameras' frustums, not from drawing.

#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/camera_shake.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/virtual_camera.h"

namespace platform {

class ComponentRegistry;

// Registers every render component under its class name.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace platform
