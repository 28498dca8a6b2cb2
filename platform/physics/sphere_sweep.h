#pragma once

#include <optional>

#include "platform/core/math.h"

namespace platform {

// A box with sharp edges: no rounding margin, so its faces meet exactly where they are drawn.
struct OrientedBox {
    Vec3 centre;
    Quat rotation;
    Vec3 halfExtents;
};

// Where a moving sphere first touches a box.
struct SphereTouch {
    float fraction = 0;  // of the motion, in [0, 1]
    Vec3 normal;         // unit, from the box toward the sphere's centre
    Vec3 point;          // on the box's surface
    bool face = false;   // on a face, not on an edge or a corner
};

// The point of the box (surface or inside) nearest to `p`.
Vec3 closestPoint(const OrientedBox& box, Vec3 p);

// The first touch of a sphere of `radius` moving from `from` by `motion` with the box, or none.
// Faces give their own normal, edges and corners the direction from the touched point to the
// sphere's centre. A sphere that already overlaps the box touches at once when it moves
// further in, and not at all when it moves out.
std::optional<SphereTouch> sweepSphere(const OrientedBox& box, Vec3 from, Vec3 motion,
                                       float radius);

}  // namespace platform
