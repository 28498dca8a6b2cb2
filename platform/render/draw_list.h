#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_pass.h"
#include "platform/render/render_pipeline.h"

namespace platform {

class Camera;
class LineRenderer;
class Material;
class ParticleSystem;
class World;
struct Mesh;

// A corner of geometry built each frame (lines, particles, debug lines), in world space.
struct DrawVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

// One thing to draw with one material: a mesh placed by `model`, or else `count` vertices
// (triangles) of the camera's built geometry from `first`.
struct DrawItem {
    const Material* material = nullptr;
    std::shared_ptr<const Mesh> mesh;
    Mat4 model = Mat4::identity();
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    float depth = 0;  // along the camera's view axis, for sorting
};

struct CameraDraw {
    const Camera* camera = nullptr;
    Mat4 view;
    Mat4 projection;
    Vec3 position;
    Color background;
    int width = 0;
    int height = 0;
    std::vector<DrawItem> opaque;       // nearest first
    std::vector<DrawItem> transparent;  // farthest first
    std::vector<DrawVertex> geometry;
    std::vector<RecordedPass> passes;  // in the order of their insertion points
};

struct ShadowDraw {
    bool enabled = false;
    Mat4 lightViewProjection;
    std::vector<DrawItem> casters;  // opaque meshes
};

// Everything one frame draws, worked out without touching the GPU: what the backend turns into
// draw calls. Built after the frame's present step.
struct DrawList {
    Vec3 lightDirection;
    ShadowDraw shadow;
    std::vector<CameraDraw> cameras;
    std::vector<DrawVertex> debugLines;  // pairs; empty unless the development view is on
};

DrawList buildDrawList(World& world, RenderPipeline& pipeline);

// A camera-facing strip along the line's points, as triangles. u runs from 0 at the first point
// to the material's "_mainTextureScale" x at the last, in proportion to length; v is 0 on one
// edge and 1 on the other.
void appendLineStrip(const LineRenderer& line, Vec3 cameraPosition, std::vector<DrawVertex>& out);
// One quad per particle facing the camera (whose right and up axes are given), or flat on the
// xz plane for horizontal systems, turned by the particle's rotation, coloured and sized for its
// age.
void appendParticleQuads(const ParticleSystem& system, Vec3 cameraRight, Vec3 cameraUp,
                         std::vector<DrawVertex>& out);

// An orthographic projection for a view space looking along +z, into OpenGL's clip space.
Mat4 orthographic(Vec3 min, Vec3 max);

}  // namespace platform
