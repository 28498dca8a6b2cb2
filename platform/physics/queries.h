#pragma once

#include <limits>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Collider;
class Rigidbody;
class World;

// Whether a query reports trigger colliders.
enum class QueryTriggers {
    UseGlobal,  // as PhysicsWorld::queriesHitTriggers() says
    Ignore,
    Collide,
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;  // unit, on the surface hit, facing the ray's origin side
    float distance = 0;

    Rigidbody* rigidbody() const;
};

namespace physics {

inline constexpr int kAllLayers = -1;
// Layer 2 is the one that ray casts leave out by default.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The nearest collider on `layerMask` that the ray meets within `maxDistance`. The direction
// need not be unit length; a zero direction hits nothing, and so does a ray that starts inside
// a collider (for that collider). False without a physics world.
bool raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::UseGlobal);

// The colliders on `layerMask` that touch or overlap the sphere, each once, in the order found.
std::vector<Collider*> overlapSphere(World& world, Vec3 centre, float radius,
                                     int layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);

}  // namespace physics
}  // namespace platform
