/*
 * Answers ray casts and sphere overlaps from the Bullet world. Both queries sync with the scene
 * first, then hand the engine a callback that filters by layer and trigger setting and turns the
 * engine's objects back into colliders. A body can hold several colliders on different layers, so
 * the filter is applied to the collider that was hit and not to the body.
 */
#include <algorithm>

#include "platform/physics/physics_bullet.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

// Uses the layer of the collider's own object, which may differ from the layer of the body it
// belongs to.
bool accepts(const ColliderEntry& c, int layerMask, bool triggers) {
    return maskHasLayer(layerMask, c.component->object().layer()) && (triggers || !c.trigger);
}

// Whether any collider that a hit on `object` can name passes the mask.
bool mayAccept(const btCollisionObject* object, int layerMask, bool triggers) {
    const SimObject* sim = simObjectOf(object);
    if (!sim) return false;
    if (!sim->isBody) return accepts(static_cast<const ColliderEntry&>(*sim), layerMask, triggers);
    const auto& solids = static_cast<const BodyEntry*>(sim)->solids;
    return std::any_of(solids.begin(), solids.end(), [&](const ColliderEntry* c) {
        return accepts(*c, layerMask, triggers);
    });
}

// Keeps the nearest hit that passes the mask; hits on other colliders do not shorten the ray,
// so objects with no collider that passes are not tested at all.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(int layerMask, bool triggers) : layerMask(layerMask), triggers(triggers) {
        m_collisionFilterGroup = group::kQuery;
        // Accepts every collision group, since layers are checked by accepts. The masks of
        // simulated objects include the query group, which the engine requires for the pair.
        m_collisionFilterMask = -1;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) &&
               mayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask,
                         triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // On a tie the hit found first stays.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // For a compound body the engine reports the child index here.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderEntry* c = colliderAt(simObjectOf(r.m_collisionObject), child);
        // Returning the unchanged fraction lets the ray go on past a collider that does not pass.
        if (!c || !accepts(*c, layerMask, triggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c->component;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    int layerMask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

// The collider whose shape the engine was testing: a compound body's child shape carries it.
const ColliderEntry* colliderOf(const btCollisionObjectWrapper* wrapper, int index) {
    // Walks from the tested shape outwards until one carries a collider. Compound shapes are given
    // no user pointer, so the child index is the fallback.
    for (const auto* w = wrapper; w; w = w->m_parent)
        if (void* user = w->getCollisionShape()->getUserPointer())
            return static_cast<ColliderEntry*>(static_cast<SimObject*>(user));
    return colliderAt(simObjectOf(wrapper->getCollisionObject()), index);
}

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& probe, int layerMask, bool triggers)
        : probe(probe), layerMask(layerMask), triggers(triggers) {
        m_collisionFilterGroup = group::kQuery;
        m_collisionFilterMask = -1;
    }

    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // The engine also reports points that are close but apart. A gap of 0.01 is refused, while
        // a distance of 0 counts as touching.
        if (p.getDistance() > 0) return 0;
        // The engine may pass the probe as either of the two objects, so the other one is picked
        // by comparing addresses.
        const bool probeFirst = w0->getCollisionObject() == &probe;
        const ColliderEntry* c = colliderOf(probeFirst ? w1 : w0, probeFirst ? i1 : i0);
        if (c && accepts(*c, layerMask, triggers) &&
            std::find(found.begin(), found.end(), c->component) == found.end())
            found.push_back(c->component);
        return 0;
    }

    const btCollisionObject& probe;
    int layerMask;
    bool triggers;
    std::vector<Collider*> found;
};

}  // namespace

bool PhysicsBackend::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                             bool triggers) {
    const Vec3 direction = normalize(ray.direction);
    // Written as a negated test so that a NaN distance is refused along with zero and negative
    // ones.
    if (direction == Vec3::zero() || !(maxDistance > 0)) return false;
    sync();
    // An endless ray ends past everything there is, which keeps the hit fraction precise.
    btVector3 min, max;
    broadphase_->getBroadphaseAabb(min, max);
    const btVector3 from = toBt(ray.origin);
    // Takes the farther side on each axis: bounds of -10..10 and an origin at 3 give 13. The
    // length of this vector plus 1 reaches past every corner.
    btVector3 farthest = (from - min).absolute();
    farthest.setMax((from - max).absolute());
    const float reach = farthest.length() + 1;
    const float length = std::min(maxDistance, reach);
    RayCallback callback(layerMask, triggers);
    dynamics_->rayTest(from, from + toBt(direction) * length, callback);
    if (!callback.collider) return false;
    hit.collider = callback.collider;
    // The fraction is a share of the shortened ray, so 0.25 of a length of 14 is a distance of
    // 3.5.
    hit.distance = callback.m_closestHitFraction * length;
    hit.point = ray.origin + direction * hit.distance;
    hit.normal = normalize(toVec3(callback.normal));
    return true;
}

std::vector<Collider*> PhysicsBackend::overlapSphere(Vec3 centre, float radius, int layerMask,
                                                     bool triggers) {
    sync();
    // Keeps the shape valid for a zero or negative radius, which then acts almost as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    OverlapCallback callback(probe, layerMask, triggers);
    dynamics_->contactTest(&probe, callback);
    return std::move(callback.found);
}

}  // namespace platform
