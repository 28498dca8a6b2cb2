/*
 * Thin entry points to physics: the scene queries look up the world's PhysicsWorld module and pass
 * the call on, and the component types are registered under the names that content uses.
 */
#include "platform/physics/physics.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/world.h"

namespace platform {

// Looked up through the collider at each call, and null when the hit has no collider.
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<Rigidbody>("Rigidbody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<CharacterJoint>("CharacterJoint");
    registry.add<HingeJoint>("HingeJoint");
}

namespace physics {

bool raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggers triggers) {
    auto* physics = world.module<PhysicsWorld>();
    // A world without the module reports no hit and leaves `hit` as it was.
    return physics && physics->raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> overlapSphere(World& world, Vec3 centre, float radius, int layerMask,
                                     QueryTriggers triggers) {
    auto* physics = world.module<PhysicsWorld>();
    // Without the module the result is an empty list, the same as when nothing overlaps.
    return physics ? physics->overlapSphere(centre, radius, layerMask, triggers)
                   : std::vector<Collider*>{};
}

}  // namespace physics
}  // namespace platform
