/*
 * Mirrors the scene's rigid bodies, colliders and joints into a Bullet dynamics world and carries
 * simulated poses back. Add, change and remove calls mostly just update entries and raise
 * structureDirty_; the real building waits for sync, which rebuilds what is dirty and then follows
 * objects that code has moved. A step syncs, runs the engine once, writes the poses of moving
 * dynamic bodies to their objects and gathers contacts. Pose versions on the entries tell the
 * simulation's own writes from moves made by code. PhysicsWorld at the end forwards to this
 * backend.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_bullet.h"
#include "platform/scene/content.h"
#include "platform/scene/layer_table.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// A continuous body sweeps once it moves more than this share of its inner radius in a step.
constexpr float kCcdMotionShare = 0.1f;
// The engine pairs two objects only if each one's mask holds the other's group. Static and
// kinematic objects do not list each other or their own kind, so a moving platform and a wall
// never form a pair.
constexpr int kDynamicMask =
    group::kDynamic | group::kKinematic | group::kStatic | group::kTrigger | group::kQuery;
constexpr int kKinematicMask = group::kDynamic | group::kTrigger | group::kQuery;
constexpr int kStaticMask = group::kDynamic | group::kTrigger | group::kQuery;
// Triggers leave out their own group, so two triggers never pair, which agrees with pairMayTouch.
constexpr int kTriggerMask = group::kDynamic | group::kKinematic | group::kStatic | group::kQuery;

// Bullet multiplies velocity by (1 - damping)^dt, so 1 - exp(-drag) makes the velocity decay as
// exp(-drag * dt) whatever the step length. Drag 1 gives damping of about 0.632, and a step of
// 0.02 s then keeps about 0.98 of the speed. Negative drag counts as none.
float damping(float drag) {
    return 1.0f - std::exp(-std::max(0.0f, drag));
}

// Gives 0 for each axis whose constraint bit is set and 1 for the others. The engine scales
// impulses by this factor, and step and writeBack use it again to hold frozen axes.
btVector3 freezeFactor(int constraints, int x, int y, int z) {
    return {(constraints & x) ? 0.0f : 1.0f, (constraints & y) ? 0.0f : 1.0f,
            (constraints & z) ? 0.0f : 1.0f};
}

struct WakeCallback final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // upcast gives null for plain collision objects, so static colliders and triggers in the
        // box are passed over and only dynamic bodies wake.
        if (auto* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject())
            body->activate(true);
        return true;
    }
};

}  // namespace

// Holds rotation and position only, since a Bullet transform has no scale. Scale has to be built
// into the shape, which is why moveStatic has a rescaled collider rebuilt instead of just moved.
btTransform poseOf(const Object& object) {
    return btTransform(toBt(object.rotation()), toBt(object.position()));
}

// Maps what the engine hit to a collider entry. The index counts only for a compound body, whose
// children are added in the order of solids. With three solids, index 2 gives solids[2], while -1
// or 3 falls back to solids[0]. The result is null for no object or a body without solids.
ColliderEntry* colliderAt(SimObject* object, int index) {
    if (!object) return nullptr;
    if (!object->isBody) return static_cast<ColliderEntry*>(object);
    auto* body = static_cast<BodyEntry*>(object);
    if (body->solids.empty()) return nullptr;
    const bool child = body->compound && index >= 0 && index < int(body->solids.size());
    return child ? body->solids[index] : body->solids.front();
}

// Two parts of one body never touch, and the layers must agree. A pair with a trigger needs
// exactly one trigger and at least one body, so a kinematic body sets off a static trigger but a
// static wall does not. Two solids need at least one dynamic body, as nothing could push the pair
// apart otherwise.
bool pairMayTouch(const SimObject& a, const SimObject& b, const LayerTable& layers) {
    if (a.body && a.body == b.body) return false;
    if (!layers.collides(a.layer, b.layer)) return false;
    if (a.trigger || b.trigger) return !(a.trigger && b.trigger) && (a.body || b.body);
    return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
}

// True for a body with a sharp radius against a solid box that has no body, in either order.
// pairAllowed refuses these pairs, and step calls sweepSharply for such bodies instead.
bool sweptSharply(const SimObject& a, const SimObject& b) {
    auto ballAndBox = [](const SimObject& ball, const SimObject& box) {
        return ball.isBody && static_cast<const BodyEntry&>(ball).sharpRadius > 0 && !box.isBody &&
               !box.body && !box.trigger && static_cast<const ColliderEntry&>(box).shape.box;
    };
    return ballAndBox(a, b) || ballAndBox(b, a);
}

bool pairAllowed(const SimObject& a, const SimObject& b, const LayerTable& layers) {
    return pairMayTouch(a, b, layers) && !sweptSharply(a, b);
}

namespace {

// Levels hold tens of bodies, so small starting pools do (they grow past their size by
// allocating); the default ones, thousands of entries cleared at each world's start, cost more
// than a short headless game.
std::unique_ptr<btDefaultCollisionConfiguration> makeCollisionConfiguration() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return std::make_unique<btDefaultCollisionConfiguration>(info);
}

}  // namespace

// Bullet keeps plain pointers to the dispatcher, broadphase, solver and configuration without
// owning them, so they must be built before the dynamics world and outlive it.
PhysicsBackend::PhysicsBackend(World& world)
    : world_(world),
      layers_(world.content().layers()),
      configuration_(makeCollisionConfiguration()),
      dispatcher_(std::make_unique<SimDispatcher>(configuration_.get(), layers_)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<SimDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                   solver_.get(), configuration_.get())) {
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders get new bounds when code moves them, not every step.
    dynamics_->setForceUpdateAllAabbs(false);
}

// Joints go first because a Bullet constraint refers to its bodies. Components can outlive the
// backend, so each loses its entry pointer; the remove calls do nothing once that is null.
PhysicsBackend::~PhysicsBackend() {
    for (auto& joint : joints_) {
        dropConstraint(*joint);
        joint->component->entry_ = nullptr;
    }
    for (auto& body : bodies_) {
        if (body->inWorld) dynamics_->removeRigidBody(body->rigid.get());
        body->component->entry_ = nullptr;
    }
    for (auto& collider : colliders_) {
        if (collider->object) dynamics_->removeCollisionObject(collider->object.get());
        collider->component->entry_ = nullptr;
    }
}

Vec3 PhysicsBackend::gravity() const {
    return toVec3(dynamics_->getGravity());
}

void PhysicsBackend::setGravity(Vec3 gravity) {
    dynamics_->setGravity(toBt(gravity));
}

// --- bodies

void PhysicsBackend::addBody(Rigidbody& component) {
    // A second add changes nothing. The entry made here has an empty shape and joins the dynamics
    // world only in rebuildBody, once its colliders are known.
    if (component.entry_) return;
    auto entry = std::make_unique<BodyEntry>(*this);
    BodyEntry& b = *entry;
    b.isBody = true;
    b.body = &b;
    b.component = &component;
    Object& object = component.object();
    b.layer = object.layer();
    // No motion state is passed: poses go in through the transform setters and come back through
    // writeBack.
    b.rigid = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(component.mass(), nullptr, &emptyShape_));
    // The user pointer is a void pointer that is read back as SimObject, so it must be stored as
    // exactly that base type; a pointer to the derived entry could have another address.
    b.rigid->setUserPointer(static_cast<SimObject*>(&b));
    b.rigid->setCenterOfMassTransform(poseOf(object));
    // The component holds the velocities while it has no entry. removeBody stores them there, so a
    // body that is removed and added again goes on at the same speed.
    b.rigid->setLinearVelocity(toBt(component.velocity_));
    b.rigid->setAngularVelocity(toBt(component.angularVelocity_));
    // Bodies are kept sorted by the number of ancestors, parents first. Writing a parent's pose
    // also moves its children, so a child body must be written later for its own pose to win.
    // Bodies of equal depth stay in the order they were added.
    for (const Object* o = object.parent(); o; o = o->parent()) ++b.depth;
    const auto at = std::upper_bound(bodies_.begin(), bodies_.end(), b.depth,
                                     [](int depth, const auto& e) { return depth < e->depth; });
    bodies_.insert(at, std::move(entry));
    component.entry_ = &b;
    // Colliders below may now belong to this body.
    for (Collider* c : object.getComponentsInChildren<Collider>(true))
        if (c->entry_) markDirty(*c->entry_);
    structureDirty_ = true;
}

// Takes the body out of the world while its entry still exists, saves its velocities, then frees
// its colliders to be resolved again, with another body or as static ones.
void PhysicsBackend::removeBody(Rigidbody& component) {
    BodyEntry* b = component.entry_;
    if (!b) return;
    takeOut(*b);
    component.velocity_ = toVec3(b->rigid->getLinearVelocity());
    component.angularVelocity_ = toVec3(b->rigid->getAngularVelocity());
    for (const auto* list : {&b->solids, &b->triggers})
        for (ColliderEntry* c : *list) {
            // Cleared by hand because resolveCollider starts by detaching from c->body, and that
            // entry is erased below.
            c->body = nullptr;
            markDirty(*c);
        }
    component.entry_ = nullptr;
    std::erase_if(bodies_, [b](const auto& e) { return e.get() == b; });
}

void PhysicsBackend::bodyChanged(BodyEntry& body) {
    body.dirty = true;
    structureDirty_ = true;
}

// Reads the body's current shape, solids and kinematic flag, so rebuildBody sets those first. The
// inertia in particular comes from the collision shape.
void PhysicsBackend::applySettings(BodyEntry& b) {
    const Rigidbody& component = *b.component;
    btRigidBody& rigid = *b.rigid;
    const int c = component.constraints();
    rigid.setLinearFactor(freezeFactor(c, Rigidbody::FreezePositionX, Rigidbody::FreezePositionY,
                                       Rigidbody::FreezePositionZ));
    rigid.setAngularFactor(freezeFactor(c, Rigidbody::FreezeRotationX, Rigidbody::FreezeRotationY,
                                        Rigidbody::FreezeRotationZ));
    btVector3 inertia(0, 0, 0);
    const float mass = b.kinematic ? 0.0f : component.mass();
    if (!b.kinematic) rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
    // A massless kinematic body must not count as static, or it would never move.
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    rigid.setDamping(damping(component.drag()), damping(component.angularDrag()));
    if (component.useGravity()) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(dynamics_->getGravity());
    } else {
        // Zero gravity alone would not last: the engine gives a dynamic body the world's gravity
        // when it is added, unless this flag is set.
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
    // The engine sweeps only single convex shapes.
    const bool sweep = component.collisionDetection() == CollisionDetection::Continuous &&
                       !b.compound && b.solids.size() == 1 && rigid.getCollisionShape()->isConvex();
    // Zero turns the engine's sweep off. An inner radius of 0.5 makes the threshold 0.05, so the
    // body is swept in steps where it moves further than that.
    const float inner = sweep ? b.solids.front()->shape.innerRadius : 0.0f;
    rigid.setCcdMotionThreshold(inner * kCcdMotionShare);
    rigid.setCcdSweptSphereRadius(inner);
    const float sharp = sweep && b.solids.front()->shape.ball ? inner : 0.0f;
    if (sharp != b.sharpRadius && rigid.getBroadphaseHandle()) {
        // The engine's pairs with static boxes change hands.
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(rigid.getBroadphaseHandle(),
                                                                    dispatcher_.get());
    }
    b.sharpRadius = sharp;
    // A rigid body has a single friction and a single bounciness, so with several solids the first
    // one decides for the whole body.
    if (!b.solids.empty()) {
        rigid.setFriction(b.solids.front()->component->friction());
        rigid.setRestitution(b.solids.front()->component->bounciness());
    }
}

// Takes the body out of the simulation and marks it for rebuilding; calling it again on a body
// already out does no harm. The joint loop ends because dropConstraint removes the joint from this
// body's list.
void PhysicsBackend::takeOut(BodyEntry& b) {
    while (!b.joints.empty()) dropConstraint(*b.joints.back());
    if (b.inWorld) dynamics_->removeRigidBody(b.rigid.get());
    b.inWorld = false;
    // The rigid body must let go of its shape before the compound is freed here or a collider's
    // shape is replaced by the caller.
    b.rigid->setCollisionShape(&emptyShape_);
    b.compound.reset();
    b.dirty = true;
    structureDirty_ = true;
}

// Builds the body from its current solids at its object's pose and puts it back in the world.
// Removing and adding it again lets the engine take the new shape, mass and collision group
// together.
void PhysicsBackend::rebuildBody(BodyEntry& b) {
    takeOut(b);
    Object& object = b.component->object();
    btCollisionShape* shape = &emptyShape_;
    // Leads from the object's frame to the body's frame: body pose = object pose * comOffset. With
    // a lone collider 0.5 above the object's origin, the body sits 0.5 above it, and writeBack
    // takes that off again. It stays identity for compound and shapeless bodies.
    b.comOffset.setIdentity();
    if (b.solids.size() == 1) {
        // One collider: the body's frame sits on it, so the engine can sweep the bare shape.
        b.comOffset = b.solids.front()->inOwner;
        shape = b.solids.front()->shape.shape.get();
    } else if (!b.solids.empty()) {
        // Children must be added in the order of solids, because colliderAt uses the engine's
        // child index to look up that list.
        b.compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
        for (const ColliderEntry* c : b.solids)
            b.compound->addChildShape(c->inOwner, c->shape.shape.get());
        shape = b.compound.get();
    }
    b.rigid->setCollisionShape(shape);
    b.kinematic = b.component->isKinematic();
    b.resting = b.kinematic && b.solids.empty() && b.triggers.empty();
    if (b.kinematic) {
        // A shapeless kinematic body (a ragdoll's bone while its animation drives it) touches
        // nothing and holds no contact: it sleeps and is not moved until it gets a shape or
        // goes dynamic, when it is built again where its object stands.
        b.rigid->forceActivationState(b.resting ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        b.rigid->setLinearVelocity(btVector3(0, 0, 0));
        b.rigid->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // A body let go by its animation keeps the velocity its last moves gave it.
        b.rigid->forceActivationState(ACTIVE_TAG);
        b.rigid->setDeactivationTime(0);
    }
    applySettings(b);
    b.rigid->setCenterOfMassTransform(poseOf(object) * b.comOffset);
    // Recording the version here keeps the next followScene from treating the pose just applied as
    // a new move.
    b.poseVersion = object.poseVersion();
    b.layer = object.layer();
    if (b.kinematic)
        dynamics_->addRigidBody(b.rigid.get(), group::kKinematic, kKinematicMask);
    else
        dynamics_->addRigidBody(b.rigid.get(), group::kDynamic, kDynamicMask);
    b.inWorld = true;
    // Cleared near the end because takeOut above has set it again.
    b.dirty = false;
    placeTriggers(b);
}

// --- colliders

void PhysicsBackend::addCollider(Collider& component) {
    // Nothing enters the dynamics world yet: whether the collider becomes a static object or part
    // of a body is settled in resolveCollider. Ids count up and are not handed out again after a
    // removal.
    if (component.entry_) return;
    auto entry = std::make_unique<ColliderEntry>(*this);
    entry->component = &component;
    entry->id = nextColliderId_++;
    component.entry_ = entry.get();
    colliders_.push_back(std::move(entry));
    structureDirty_ = true;
}

void PhysicsBackend::removeCollider(Collider& component) {
    ColliderEntry* c = component.entry_;
    if (!c) return;
    detachCollider(*c);
    component.entry_ = nullptr;
    std::erase_if(colliders_, [c](const auto& e) { return e.get() == c; });
}

void PhysicsBackend::colliderChanged(ColliderEntry& collider) {
    markDirty(collider);
}

void PhysicsBackend::markDirty(ColliderEntry& collider) {
    collider.dirty = true;
    structureDirty_ = true;
}

// Undoes resolveCollider in whichever role the collider had, so that neither a body nor the world
// points at it any more. It does nothing for an entry that has not been resolved yet.
void PhysicsBackend::detachCollider(ColliderEntry& c) {
    if (BodyEntry* b = c.body) {
        const auto before = b->solids.size();
        std::erase(b->solids, &c);
        std::erase(b->triggers, &c);
        // The body's shape may point at this collider's.
        if (b->solids.size() != before) takeOut(*b);
        c.body = nullptr;
    }
    if (c.object) {
        dynamics_->removeCollisionObject(c.object.get());
        c.object.reset();
    }
}

// Gives the collider its role. Without a registered body it becomes a static object of its own, a
// trigger on a body becomes an object that moves with it, and a solid on a body gets no object and
// only adds its shape to the body. Detaching comes first because the old shape is replaced below.
void PhysicsBackend::resolveCollider(ColliderEntry& c) {
    detachCollider(c);
    const Collider& component = *c.component;
    const Object& object = component.object();
    const Rigidbody* rb = component.attachedRigidbody();
    // A Rigidbody without an entry is not in the simulation, so its colliders are treated as
    // static.
    BodyEntry* owner = rb ? rb->entry_ : nullptr;
    c.shape = buildShape(component.shape(), owner != nullptr);
    // Lets colliderOf find the collider from the shape alone, even when the shape is a child of a
    // compound.
    c.shape.shape->setUserPointer(static_cast<SimObject*>(&c));
    c.builtScale = object.lossyScale();
    c.trigger = component.isTrigger();
    c.layer = object.layer();
    c.poseVersion = object.poseVersion();
    c.body = owner;
    c.dirty = false;
    if (!owner) {
        c.inOwner = c.shape.local;
        addOwnObject(c);
        return;
    }
    // Places the shape in the body object's frame. Without rotation, a body at x = 2, a collider
    // object at x = 5 and a shape offset of 1 give 5 - 2 + 1 = 4.
    c.inOwner = poseOf(owner->component->object()).inverse() * poseOf(object) * c.shape.local;
    if (c.trigger) {
        owner->triggers.push_back(&c);
        addOwnObject(c);
        // A resting body must follow its object again to carry the trigger.
        if (owner->resting) takeOut(*owner);
    } else {
        owner->solids.push_back(&c);
        // Marks the body dirty as well, so the body pass that follows in rebuildStructure builds
        // it with this solid.
        takeOut(*owner);
    }
}

// Static colliders and triggers are collision objects of their own; a trigger on a body moves
// with it.
void PhysicsBackend::addOwnObject(ColliderEntry& c) {
    c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.shape.get());
    o.setUserPointer(static_cast<SimObject*>(&c));
    o.setFriction(c.component->friction());
    o.setRestitution(c.component->bounciness());
    // Overlaps with a trigger are still detected, but the solver does not push anything away from
    // it.
    int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (c.body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // The engine skips pairs in which neither side is active. A trigger on a body stays awake
        // so that it also notices sleeping bodies, while static objects sleep and leave it to the
        // other side to be active.
        o.setActivationState(DISABLE_DEACTIVATION);
        o.setWorldTransform(poseOf(c.body->component->object()) * c.inOwner);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.setActivationState(ISLAND_SLEEPING);
        o.setWorldTransform(poseOf(c.component->object()) * c.inOwner);
    }
    o.setCollisionFlags(flags);
    if (c.trigger)
        dynamics_->addCollisionObject(&o, group::kTrigger, kTriggerMask);
    else
        dynamics_->addCollisionObject(&o, group::kStatic, kStaticMask);
}

// Entries are appended when added and erased in place, so the list stays in creation order.
std::vector<Collider*> PhysicsBackend::colliders() const {
    std::vector<Collider*> all;
    all.reserve(colliders_.size());
    for (const auto& c : colliders_) all.push_back(c->component);
    return all;
}

// --- joints

void PhysicsBackend::addJoint(Joint& component) {
    if (component.entry_) return;
    auto entry = std::make_unique<JointEntry>(*this);
    entry->component = &component;
    component.entry_ = entry.get();
    joints_.push_back(std::move(entry));
    structureDirty_ = true;
}

void PhysicsBackend::removeJoint(Joint& component) {
    JointEntry* j = component.entry_;
    if (!j) return;
    dropConstraint(*j);
    component.entry_ = nullptr;
    std::erase_if(joints_, [j](const auto& e) { return e.get() == j; });
}

// Also forgets the joint's frames. dropConstraint alone leaves them known, so a joint dropped only
// because takeOut rebuilds its body does not lose them.
void PhysicsBackend::jointChanged(JointEntry& joint) {
    dropConstraint(joint);
    joint.framesKnown = false;
}

// Also works on a joint that has no constraint yet, and either body may be null. Marking the joint
// dirty gets it built again in the next rebuildStructure.
void PhysicsBackend::dropConstraint(JointEntry& j) {
    if (j.constraint) dynamics_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    for (BodyEntry* b : {j.self, j.connected})
        if (b) std::erase(b->joints, &j);
    j.self = j.connected = nullptr;
    j.dirty = true;
    structureDirty_ = true;
}

// --- keeping up with the scene

void PhysicsBackend::sync() {
    // Taken before any work, so a move made while syncing leaves an older stamp behind and the
    // next sync follows it.
    const std::pair now{world_.poseCount(), world_.treeVersion()};
    if (structureDirty_) followed_.reset();
    rebuildStructure();
    // Every entry matched its object's pose and layer after the last follow, and nothing has
    // moved, changed layer or been rebuilt since.
    if (followed_ == now) return;
    followScene();
    // Following may rebuild a collider whose object was rescaled; the next sync follows again.
    if (structureDirty_)
        followed_.reset();
    else
        followed_ = now;
    rebuildStructure();
}

// The order matters: resolving a collider can take its body out, and taking a body out drops its
// joints, so each pass may leave work for a later one. The flag is cleared last because the passes
// themselves raise it.
void PhysicsBackend::rebuildStructure() {
    if (!structureDirty_) return;
    for (auto& c : colliders_)
        if (c->dirty) resolveCollider(*c);
    for (auto& b : bodies_)
        if (b->dirty) rebuildBody(*b);
    for (auto& j : joints_)
        if (j->dirty) buildJoint(*j);
    structureDirty_ = false;
}

void PhysicsBackend::followScene() {
    for (auto& entry : bodies_) {
        BodyEntry& b = *entry;
        if (!b.inWorld) continue;
        const Object& object = b.component->object();
        checkLayer(b, object.layer(), *b.rigid);
        // A resting body is skipped since rebuildBody places it at its object when it is next
        // built.
        if (!b.resting && object.poseVersion() != b.poseVersion) moveBody(b);
    }
    for (auto& entry : colliders_) {
        ColliderEntry& c = *entry;
        // Solids on a body have no object of their own and move with the body. A body's triggers
        // do have one, but only their layer is checked here, as placeTriggers moves them.
        if (!c.object) continue;
        const Object& object = c.component->object();
        checkLayer(c, object.layer(), *c.object);
        if (!c.body && object.poseVersion() != c.poseVersion) moveStatic(c);
    }
}

void PhysicsBackend::checkLayer(SimObject& sim, int layer, btCollisionObject& object) {
    if (sim.layer == layer) return;
    sim.layer = layer;
    // Pairs made under the old layer would keep their contacts.
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(),
                                                                dispatcher_.get());
    // A sleeping dynamic body must wake, or it would stay where it is although its support may no
    // longer collide with it.
    if (sim.isBody && !static_cast<BodyEntry&>(sim).kinematic) object.activate(true);
}

// Code moved the body's object: a kinematic body follows, a dynamic one is teleported.
void PhysicsBackend::moveBody(BodyEntry& b) {
    const Object& object = b.component->object();
    b.poseVersion = object.poseVersion();
    const btTransform pose = poseOf(object) * b.comOffset;
    if (b.kinematic) {
        b.rigid->setWorldTransform(pose);  // the step derives its velocity from the move
    } else {
        // Unlike setWorldTransform, this also resets the interpolation pose, so the jump is not
        // taken for motion.
        b.rigid->setCenterOfMassTransform(pose);
        b.rigid->activate(true);
    }
    // Refreshes the bounds at once, so a query made before the next step finds the body in its new
    // place.
    dynamics_->updateSingleAabb(b.rigid.get());
    placeTriggers(b);
}

void PhysicsBackend::moveStatic(ColliderEntry& c) {
    const Object& object = c.component->object();
    c.poseVersion = object.poseVersion();
    // A new scale needs a new shape. The entry is only marked here, and the second
    // rebuildStructure in sync builds it.
    if (object.lossyScale() != c.builtScale) {
        markDirty(c);
        return;
    }
    btCollisionObject& o = *c.object;
    btVector3 oldMin, oldMax, min, max;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), oldMin, oldMax);
    o.setWorldTransform(poseOf(object) * c.inOwner);
    dynamics_->updateSingleAabb(&o);
    o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
    // Joins the old and new bounds, so bodies that rested on the collider wake as well as those it
    // now reaches. Moved from x 0..2 to x 5..7, it wakes bodies in x 0..7.
    min.setMin(oldMin);
    max.setMax(oldMax);
    // Bodies asleep against it would not notice it move.
    wakeBodiesIn(min, max);
}

void PhysicsBackend::wakeBodiesIn(const btVector3& min, const btVector3& max) {
    WakeCallback wake;
    broadphase_->aabbTest(min, max, wake);
}

void PhysicsBackend::placeTriggers(const BodyEntry& b) {
    if (b.triggers.empty()) return;
    // Trigger offsets are relative to the object, not to the body's frame, so comOffset is taken
    // off first.
    const btTransform objectPose = b.rigid->getWorldTransform() * b.comOffset.inverse();
    for (ColliderEntry* c : b.triggers) {
        c->object->setWorldTransform(objectPose * c->inOwner);
        dynamics_->updateSingleAabb(c->object.get());
    }
}

// --- the step

void PhysicsBackend::step(float dt) {
    // Brings in changes made by code since the last step, so the bodies below are built and in
    // place.
    sync();
    for (auto& entry : bodies_) {
        BodyEntry& b = *entry;
        if (!b.inWorld || b.kinematic) continue;
        btRigidBody& rigid = *b.rigid;
        // Remembered because a body may fall asleep during the step: it has still moved and needs
        // its last pose written back. Bodies asleep both before and after are skipped.
        b.wasActive = rigid.isActive();
        // Freezes hold also against velocities that code set.
        rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
        rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
        b.velocityBefore = rigid.getLinearVelocity();
        b.originBefore = rigid.getWorldTransform().getOrigin();
    }
    // With zero substeps Bullet advances once by exactly dt and carries no leftover time over to
    // the next call.
    dynamics_->stepSimulation(dt, 0, dt);
    swept_.clear();
    for (auto& entry : bodies_) {
        BodyEntry& b = *entry;
        if (!b.inWorld || b.kinematic || !(b.wasActive || b.rigid->isActive())) continue;
        writeBack(b);
        if (b.sharpRadius > 0) sweepSharply(b);
    }
    contacts_.gather(*dispatcher_, dynamics_->predictiveManifolds(), swept_);
}

// Copies the body's simulated pose to its object and moves its triggers along.
void PhysicsBackend::writeBack(BodyEntry& b) {
    btRigidBody& rigid = *b.rigid;
    const btVector3& factor = rigid.getLinearFactor();
    if (factor != btVector3(1, 1, 1)) {
        // Frozen axes stay exactly where they were, whatever the solver's rounding.
        btTransform pose = rigid.getWorldTransform();
        btVector3 origin = pose.getOrigin();
        // If y is frozen at 3 and the solver ends at 2.9997, y goes back to 3, so small errors
        // cannot add up over many steps.
        for (int axis = 0; axis < 3; ++axis)
            if (factor[axis] == 0) origin[axis] = b.originBefore[axis];
        pose.setOrigin(origin);
        rigid.setWorldTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
    }
    const btTransform pose = rigid.getWorldTransform() * b.comOffset.inverse();
    Object& object = b.component->object();
    object.setPositionAndRotation(toVec3(pose.getOrigin()), toQuat(pose.getRotation()));
    // Without this, the next followScene would take the simulation's own write for a move by code,
    // teleport the body and keep it awake.
    b.poseVersion = object.poseVersion();
    placeTriggers(b);
}

// --- the module

PhysicsWorld::PhysicsWorld(World& world) : backend_(std::make_unique<PhysicsBackend>(world)) {}

// Defined here because the header only declares PhysicsBackend, and unique_ptr needs the complete
// type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::simulate(float fixedDeltaTime) {
    backend_->step(fixedDeltaTime);
}

void PhysicsWorld::reportContacts() {
    backend_->reportContacts();
}

Vec3 PhysicsWorld::gravity() const {
    return backend_->gravity();
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    backend_->setGravity(gravity);
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggers triggers) {
    // includesTriggers settles UseGlobal here, so the backend receives a plain yes or no.
    return backend_->raycast(ray, hit, maxDistance, layerMask, includesTriggers(triggers));
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius, int layerMask,
                                                   QueryTriggers triggers) {
    return backend_->overlapSphere(centre, radius, layerMask, includesTriggers(triggers));
}

void PhysicsWorld::syncTransforms() {
    backend_->sync();
}

std::vector<Collider*> PhysicsWorld::colliders() const {
    return backend_->colliders();
}

}  // namespace platform
