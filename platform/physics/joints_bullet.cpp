#include <algorithm>

#include "platform/physics/physics_bullet.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

// The engine's cone limits go unstable when closed completely.
constexpr float kMinSpan = 0.01f;

float radians(float degrees) {
    return degrees * kDeg2Rad;
}

btVector3 unitOr(Vec3 v, btVector3 fallback) {
    const Vec3 n = normalize(v);
    return n == Vec3::zero() ? fallback : toBt(n);
}

btMatrix3x3 fromColumns(const btVector3& x, const btVector3& y, const btVector3& z) {
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// Cone-twist frames twist about x and swing about z (swing 1) and y (swing 2); a hinge turns
// about z.
btMatrix3x3 jointBasis(const Joint& joint) {
    const btVector3 axis = unitOr(joint.axis(), btVector3(1, 0, 0));
    btVector3 x, y, z;
    if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
        x = axis;
        z = toBt(character->swingAxis());
        z -= x * x.dot(z);
        if (z.length2() < 1e-8f) btPlaneSpace1(x, z, y);
        z.normalize();
        y = z.cross(x);
    } else {
        z = axis;
        btPlaneSpace1(z, x, y);
    }
    return fromColumns(x, y, z);
}

std::unique_ptr<btTypedConstraint> makeConstraint(const Joint& joint, btRigidBody& connected,
                                                  btRigidBody& self, btTransform inConnected,
                                                  const btTransform& inSelf) {
    if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
        const float low = radians(character->lowTwistLimit());
        const float high = radians(character->highTwistLimit());
        // The engine's twist range is symmetric: turn the connected frame to its middle.
        inConnected =
            inConnected * btTransform(btQuaternion(btVector3(1, 0, 0), 0.5f * (low + high)));
        auto cone = std::make_unique<btConeTwistConstraint>(connected, self, inConnected, inSelf);
        cone->setLimit(std::max(kMinSpan, radians(character->swing1Limit())),
                       std::max(kMinSpan, radians(character->swing2Limit())),
                       std::max(kMinSpan, 0.5f * (high - low)));
        return cone;
    }
    const auto* hinge = dynamic_cast<const HingeJoint*>(&joint);
    if (!hinge) return nullptr;
    auto constraint =
        std::make_unique<btHingeConstraint>(connected, self, inConnected, inSelf, false);
    // The engine measures the connected body against this one, hence the swapped signs.
    if (hinge->useLimits())
        constraint->setLimit(-radians(hinge->maxLimit()), -radians(hinge->minLimit()));
    return constraint;
}

}  // namespace

void PhysicsBackend::buildJoint(JointEntry& j) {
    const Joint& joint = *j.component;
    const Object& object = joint.object();
    const Rigidbody* selfBody = object.getComponent<Rigidbody>();
    const Rigidbody* connectedBody = joint.connectedBody();
    BodyEntry* self = selfBody ? selfBody->entry_ : nullptr;
    BodyEntry* connected = connectedBody ? connectedBody->entry_ : nullptr;
    // Waits until its bodies are simulated.
    if (!self || !self->inWorld || self == connected) return;
    if (connectedBody && (!connected || !connected->inWorld)) return;
    if (!j.framesKnown) {
        j.frameInSelf =
            btTransform(jointBasis(joint), toBt(scale(joint.anchor(), object.lossyScale())));
        const btTransform world = poseOf(object) * j.frameInSelf;
        j.frameInConnected =
            connected ? poseOf(connected->component->object()).inverse() * world : world;
        j.framesKnown = true;
    }
    // Between bodies that only code moves, a joint can do nothing: it is made once one of
    // them is simulated (the frames above still come from the poses it was first met in).
    if (self->kinematic && (!connected || connected->kinematic)) return;
    const btTransform inSelf = self->comOffset.inverse() * j.frameInSelf;
    const btTransform inConnected =
        connected ? connected->comOffset.inverse() * j.frameInConnected : j.frameInConnected;
    btRigidBody& other = connected ? *connected->rigid : btTypedConstraint::getFixedBody();
    j.constraint = makeConstraint(joint, other, *self->rigid, inConnected, inSelf);
    j.dirty = false;
    if (!j.constraint) return;
    dynamics_->addConstraint(j.constraint.get(), !joint.enableCollision());
    j.self = self;
    j.connected = connected;
    self->joints.push_back(&j);
    if (connected) connected->joints.push_back(&j);
}

}  // namespace platform
