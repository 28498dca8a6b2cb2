#pragma once

// The Bullet side of the physics module. Private: only platform/physics/*_bullet.cpp include it.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/physics/physics.h"

namespace platform {

class LayerTable;
class Object;
class PhysicsBackend;
class World;
struct BodyEntry;
struct JointEntry;

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 toVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat toQuat(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
// The object's world pose (scale is carried by the shapes).
btTransform poseOf(const Object& object);

// Broadphase groups. Static and kinematic solids never pair with each other; queries see all.
namespace group {
inline constexpr int kDynamic = 1;
inline constexpr int kKinematic = 2;
inline constexpr int kStatic = 4;
inline constexpr int kTrigger = 8;
inline constexpr int kQuery = 16;
}  // namespace group

// What every collision object of the simulation points to with its user pointer.
struct SimObject {
    explicit SimObject(PhysicsBackend& b) : backend(b) {}
    PhysicsBackend& backend;
    bool isBody = false;
    int layer = 0;
    bool trigger = false;
    BodyEntry* body = nullptr;  // the body it moves with: itself for a body, null when static
};

inline SimObject* simObjectOf(const btCollisionObject* object) {
    return static_cast<SimObject*>(object->getUserPointer());
}

// A collider's Bullet shape and the mesh data it reads.
struct ShapeData {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    btTransform local = btTransform::getIdentity();  // the shape's frame in its object's frame
    float innerRadius = 0;  // radius of the sphere swept for continuous detection
    // The exact geometry that sharp sweeps use: a ball of innerRadius round the shape's origin,
    // or a box of these half extents.
    bool ball = false;
    bool box = false;
    Vec3 halfExtents;
};
// `onBody`: concave meshes become their convex hull.
ShapeData buildShape(const ColliderShape& shape, bool onBody);

struct ColliderEntry : SimObject {
    using SimObject::SimObject;
    Collider* component = nullptr;
    std::uint32_t id = 0;  // never reused, so it keys contact pairs across steps
    ShapeData shape;
    btTransform inOwner = btTransform::getIdentity();  // shape frame in the body object's frame
    std::unique_ptr<btCollisionObject> object;         // own object: static colliders and triggers
    std::uint64_t poseVersion = 0;
    Vec3 builtScale;
    bool dirty = true;
};

struct BodyEntry : SimObject {
    using SimObject::SimObject;
    Rigidbody* component = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;           // when the body has other than one solid
    btTransform comOffset = btTransform::getIdentity();  // body frame in its object's frame
    std::vector<ColliderEntry*> solids;                  // in compound child order
    std::vector<ColliderEntry*> triggers;
    std::vector<JointEntry*> joints;  // both ends
    std::uint64_t poseVersion = 0;
    int depth = 0;
    bool kinematic = false;  // as the simulation holds it
    // Kinematic with neither solids nor triggers: nothing can meet it, so it rests where it was
    // built, asleep, however its object moves (see rests()).
    bool resting = false;
    bool inWorld = false;
    bool dirty = true;
    bool wasActive = false;
    btVector3 velocityBefore{0, 0, 0};
    btVector3 originBefore{0, 0, 0};
    // A continuous ball: its touches with static boxes are swept sharply, not by the engine.
    float sharpRadius = 0;
};

struct JointEntry {
    explicit JointEntry(PhysicsBackend& b) : backend(b) {}
    PhysicsBackend& backend;
    Joint* component = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntry* self = nullptr;
    BodyEntry* connected = nullptr;
    // Frames in the objects' frames (the world's when there is no connected body), fixed when
    // the joint is first made so that rebuilt bodies keep their rest pose.
    bool framesKnown = false;
    btTransform frameInSelf;
    btTransform frameInConnected;
    bool dirty = true;
};

// The collider of `object` that a contact or hit with compound child `index` refers to.
ColliderEntry* colliderAt(SimObject* object, int index);
// Whether two collision objects may touch at all: layers, triggers, body kinds.
bool pairMayTouch(const SimObject& a, const SimObject& b, const LayerTable& layers);
// Whether the sharp sweep, not the engine, handles the pair: a continuous ball and a static
// solid box.
bool sweptSharply(const SimObject& a, const SimObject& b);
// Whether the engine handles the pair.
bool pairAllowed(const SimObject& a, const SimObject& b, const LayerTable& layers);

// A touch that the sharp sweep found between a continuous ball and a static box.
struct SweptContact {
    const ColliderEntry* ball;
    const ColliderEntry* box;
    Vec3 point;   // on the box
    Vec3 normal;  // toward the ball
    float separation;
    Vec3 impulse;  // on the ball
    bool met;      // the sweep met the box in this step; otherwise the ball only stays close
};

// Applies the pair rules every step, and to the sweeps of continuous bodies.
class SimDispatcher final : public btCollisionDispatcher {
public:
    SimDispatcher(btCollisionConfiguration* configuration, const LayerTable& layers)
        : btCollisionDispatcher(configuration), layers_(layers) {}

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        const SimObject* sa = simObjectOf(a);
        const SimObject* sb = simObjectOf(b);
        return sa && sb && pairAllowed(*sa, *sb, layers_);
    }

private:
    const LayerTable& layers_;
};

// Lets the contact report see the contacts that continuous bodies predicted.
class SimDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    const btAlignedObjectArray<btPersistentManifold*>& predictiveManifolds() const {
        return m_predictiveManifolds;
    }
};

// Collects the touching pairs of a step and makes their calls.
class ContactReporter {
public:
    void gather(btDispatcher& dispatcher,
                const btAlignedObjectArray<btPersistentManifold*>& predictive,
                const std::vector<SweptContact>& sharp);
    void deliver();

private:
    struct Side {
        Collider* collider;
        Rigidbody* body;
        Vec3 velocity;
    };
    struct Point {
        std::uint64_t key;
        std::uint32_t order;
        Side sides[2];         // sides[0] has the lower collider id
        ContactPoint contact;  // normal toward sides[0]
        Vec3 impulse;          // on sides[0]
    };
    struct Pair {
        std::size_t first, count;
        bool entered;
    };
    struct TriggerPair {
        std::uint64_t key;
        Side trigger, other;
    };

    void addSolid(const btPersistentManifold& manifold, bool predictive);
    void addSwept(const SweptContact& contact);
    // One point between a and b, its normal pointing toward a and its impulse on a.
    void addPoint(const ColliderEntry& a, const ColliderEntry& b, Vec3 position, Vec3 normal,
                  float separation, Vec3 impulse);
    void addTrigger(const btPersistentManifold& manifold);
    static void sendTo(const Side& side, const std::function<void(Component&)>& call);
    void deliverPair(const Pair& pair, bool enter);
    void deliverTrigger(const TriggerPair& pair);

    std::vector<Point> points_;
    std::vector<Pair> pairs_;
    std::vector<TriggerPair> triggers_;
    std::vector<std::uint64_t> touching_, triggersTouching_;  // sorted keys of the last step
    std::vector<std::uint64_t> nextKeys_;
    std::vector<const btPersistentManifold*> predictive_;
    Collision collision_;  // reused for every call
    bool pending_ = false;
};

class PhysicsBackend {
public:
    explicit PhysicsBackend(World& world);
    ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void bodyChanged(BodyEntry& body);    // needs a rebuild (kinematic flag)
    void applySettings(BodyEntry& body);  // mass, drag, gravity, freezes, detection
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(ColliderEntry& collider);
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);
    void jointChanged(JointEntry& joint);

    void sync();
    void step(float dt);
    void reportContacts() { contacts_.deliver(); }

    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool triggers);
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, int layerMask, bool triggers);
    Vec3 gravity() const;
    void setGravity(Vec3 gravity);
    std::vector<Collider*> colliders() const;

private:
    void rebuildStructure();
    void markDirty(ColliderEntry& collider);
    void resolveCollider(ColliderEntry& collider);
    void detachCollider(ColliderEntry& collider);
    void addOwnObject(ColliderEntry& collider);
    void rebuildBody(BodyEntry& body);
    void takeOut(BodyEntry& body);
    void buildJoint(JointEntry& joint);
    void dropConstraint(JointEntry& joint);
    void followScene();
    void checkLayer(SimObject& sim, int layer, btCollisionObject& object);
    void moveBody(BodyEntry& body);
    void moveStatic(ColliderEntry& collider);
    void placeTriggers(const BodyEntry& body);
    void writeBack(BodyEntry& body);
    void sweepSharply(BodyEntry& body);
    std::vector<const ColliderEntry*> staticBoxesAlong(const BodyEntry& body, const btVector3& from,
                                                       const btVector3& to) const;
    void wakeBodiesIn(const btVector3& min, const btVector3& max);

    World& world_;
    const LayerTable& layers_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<SimDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<SimDynamicsWorld> dynamics_;
    btCompoundShape emptyShape_;                      // the shape of a body with no solid collider
    std::vector<std::unique_ptr<BodyEntry>> bodies_;  // parents before children
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<JointEntry>> joints_;
    std::uint32_t nextColliderId_ = 1;
    bool structureDirty_ = false;
    // The world's pose count and tree version when the scene was last followed with no
    // rebuild left over: while both hold, following again would change nothing.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> followed_;
    ContactReporter contacts_;
    std::vector<SweptContact> swept_;  // this step's
};

}  // namespace platform
