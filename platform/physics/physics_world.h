#pragma once

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/queries.h"
#include "platform/scene/world_module.h"

namespace platform {

class Collider;
class PhysicsBackend;
class World;

// The world's rigid-body simulation: one step of exactly the fixed step per fixed step of the
// frame loop, then the step's contact calls. Add it once when setting up a world:
// world.addModule(std::make_unique<PhysicsWorld>(world)).
class PhysicsWorld final : public WorldModule {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void simulate(float fixedDeltaTime) override;
    void reportContacts() override;

    Vec3 gravity() const;
    void setGravity(Vec3 gravity);  // default (0, -9.81, 0)
    // Whether queries report trigger colliders unless a call says otherwise. Default true.
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggers triggers);
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, int layerMask,
                                         QueryTriggers triggers);
    // Brings the simulation up to date with the scene (new components, objects moved by code)
    // without stepping. Queries and steps do this themselves.
    void syncTransforms();

    // Every collider the simulation holds (enabled, on active objects), in creation order.
    std::vector<Collider*> colliders() const;

    PhysicsBackend& backend() { return *backend_; }

private:
    bool includesTriggers(QueryTriggers triggers) const {
        return triggers == QueryTriggers::UseGlobal ? queriesHitTriggers_
                                                    : triggers == QueryTriggers::Collide;
    }

    std::unique_ptr<PhysicsBackend> backend_;
    bool queriesHitTriggers_ = true;
};

}  // namespace platform
