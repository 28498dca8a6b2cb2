#pragma once

#include <array>

#include "platform/core/math.h"

namespace platform {

// A plane as normal and offset: points p with dot(normal, p) + distance >= 0 are on its inner side.
struct Plane {
    Vec3 normal;
    float distance = 0;

    float signedDistance(Vec3 p) const { return dot(normal, p) + distance; }
};

// The six planes that bound what a camera sees, normals pointing inward.
struct Frustum {
    enum Side { Left, Right, Bottom, Top, Near, Far };
    std::array<Plane, 6> planes;

    // From a world-to-clip matrix in OpenGL's clip convention (-w <= x, y, z <= w).
    static Frustum fromMatrix(const Mat4& worldToClip);

    bool contains(Vec3 p) const;
    // Conservative, as culling wants: a box near a corner of the frustum may count as meeting
    // it although it lies just outside; a box that meets it never counts as outside.
    bool intersects(const Bounds& box) const;
};

}  // namespace platform
