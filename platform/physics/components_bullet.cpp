// The physics components' calls into the simulation.

#include <algorithm>

#include "platform/physics/physics_bullet.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// Null when the component's world has no physics module. The component then gets no entry, and its
// setters just store their values.
PhysicsBackend* backendOf(Component& component) {
    auto* physics = component.world().module<PhysicsWorld>();
    return physics ? &physics->backend() : nullptr;
}

}  // namespace

// --- Rigidbody

Rigidbody::~Rigidbody() {
    // Covers a body that is destroyed while the simulation still holds it; the backend must not
    // keep a pointer to it.
    if (entry_) entry_->backend.removeBody(*this);
}

void Rigidbody::onEnable() {
    if (auto* backend = backendOf(*this)) backend->addBody(*this);
}

void Rigidbody::onDisable() {
    if (entry_) entry_->backend.removeBody(*this);
}

Vec3 Rigidbody::velocity() const {
    // While simulated, the engine's value is the current one; velocity_ holds just what was last
    // set from outside.
    return entry_ ? toVec3(entry_->rigid->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 velocity) {
    velocity_ = velocity;
    if (!entry_) return;
    entry_->rigid->setLinearVelocity(toBt(velocity));
    // Setting a velocity does not wake a sleeping body in Bullet, so it would stay where it is. A
    // zero velocity gives no reason to wake it.
    if (velocity != Vec3::zero()) entry_->rigid->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return entry_ ? toVec3(entry_->rigid->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 velocity) {
    angularVelocity_ = velocity;
    if (!entry_) return;
    entry_->rigid->setAngularVelocity(toBt(velocity));
    if (velocity != Vec3::zero()) entry_->rigid->activate(true);
}

void Rigidbody::setMass(float mass) {
    // Keeps the mass above zero, because Bullet treats a mass of 0 as a body that cannot move.
    // setMass(0) therefore stores 1e-7.
    mass_ = std::max(mass, 1e-7f);
    if (entry_) entry_->backend.applySettings(*entry_);
}

void Rigidbody::setDrag(float drag) {
    drag_ = drag;
    if (entry_) entry_->backend.applySettings(*entry_);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    if (entry_) entry_->backend.applySettings(*entry_);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    if (entry_) entry_->backend.applySettings(*entry_);
}

void Rigidbody::setIsKinematic(bool kinematic) {
    // Leaves early when nothing changes, as the switch goes through bodyChanged() and not through
    // applySettings() like the other settings.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (entry_) entry_->backend.bodyChanged(*entry_);
}

void Rigidbody::setConstraints(int constraints) {
    constraints_ = constraints;
    if (entry_) entry_->backend.applySettings(*entry_);
}

void Rigidbody::setCollisionDetection(CollisionDetection mode) {
    collisionDetection_ = mode;
    if (entry_) entry_->backend.applySettings(*entry_);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    // A resting body is not moved with its object; it has no shape, so its centre is the
    // object's origin.
    return entry_ && !entry_->resting ? toVec3(entry_->rigid->getCenterOfMassPosition())
                                      : object().position();
}

bool Rigidbody::isSleeping() const {
    // A body outside the simulation counts as awake.
    return entry_ && entry_->inWorld && !entry_->rigid->isActive();
}

void Rigidbody::wakeUp() {
    if (entry_) entry_->rigid->activate(true);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    // Without an entry the push is lost, not saved for later. Kinematic bodies ignore forces.
    if (!entry_ || isKinematic_) return;
    btRigidBody& rigid = *entry_->rigid;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            rigid.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplied by the mass so that the engine's division by it cancels out: with mass 2,
            // an acceleration of 3 is applied as a force of 6. Forces act over the coming step,
            // while the impulses below change the velocity at once.
            rigid.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rigid.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // With mass 2, a change of 5 needs an impulse of 10.
            rigid.applyCentralImpulse(f * mass_);
            break;
    }
    // Bullet does not wake a body for a force or impulse by itself.
    rigid.activate(true);
}

// Pushes the body away from `centre` at its centre of mass, so it adds no spin. The strength falls
// in a straight line to zero at `radius`; a radius of 0 or less means full strength at any
// distance.
void Rigidbody::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!entry_ || isKinematic_) return;
    const Vec3 body = worldCenterOfMass();
    const float distance = platform::distance(body, centre);
    if (radius > 0 && distance > radius) return;
    // Force 100 and radius 10 give 60 at distance 4.
    const float strength = radius > 0 ? force * (1.0f - distance / radius) : force;
    // Lowers the centre for the direction alone; the distance above uses the real one. A body 3 to
    // the right of the centre with a modifier of 4 is pushed along (0.6, 0.8).
    Vec3 direction = normalize(body - (centre - Vec3::up() * upwardsModifier));
    // A body exactly at the lowered centre has no direction away from it, so it goes straight up.
    if (direction == Vec3::zero()) direction = Vec3::up();
    addForce(direction * strength, mode);
}

// --- Collider

Collider::~Collider() {
    // As with bodies, a collider destroyed while still held has to leave the simulation first.
    if (entry_) entry_->backend.removeCollider(*this);
}

void Collider::onEnable() {
    if (auto* backend = backendOf(*this)) backend->addCollider(*this);
}

void Collider::onDisable() {
    if (entry_) entry_->backend.removeCollider(*this);
}

void Collider::shapeChanged() {
    // Does nothing while no physics world holds the collider. The material and trigger setters
    // below call it too, though the geometry stays the same.
    if (entry_) entry_->backend.colliderChanged(*entry_);
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    shapeChanged();
}

void Collider::setBounciness(float bounciness) {
    // Kept within 0 and 1, so setBounciness(2) stores 1.
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    shapeChanged();
}

// --- Joint

Joint::~Joint() {
    if (entry_) entry_->backend.removeJoint(*this);
}

void Joint::onEnable() {
    if (auto* backend = backendOf(*this)) backend->addJoint(*this);
}

void Joint::onDisable() {
    if (entry_) entry_->backend.removeJoint(*this);
}

void Joint::settingsChanged() {
    // A joint without an entry has nothing to update.
    if (entry_) entry_->backend.jointChanged(*entry_);
}

}  // namespace platform
