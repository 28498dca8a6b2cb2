#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// Triangles in the object's local space. Each triangle (three entries of `indices`) winds
// clockwise seen from its front, so that cross(b - a, c - a) points out of the front face.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;  // one per vertex, unit length
    std::vector<Vec2> uvs;      // one per vertex
    std::vector<std::uint32_t> indices;
    Bounds bounds;  // local box around the vertices

    void recalculateBounds();
};

// Built-in shapes, centred on the origin. Round ones are made of `kPrimitiveSegments` slices
// about the y axis, so their extremes along x and z are exact.
inline constexpr int kPrimitiveSegments = 24;

Mesh makeBox(Vec3 size);
Mesh makeSphere(float radius);
// Upright along y; `height` is the full height, caps included (at least 2 * radius).
Mesh makeCapsule(float radius, float height);
Mesh makeCylinder(float radius, float height);
// Flat, in the xz plane, facing +y.
Mesh makeDisc(float radius);
Mesh makePlane(float sizeX, float sizeZ);

}  // namespace platform
