#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

struct BodyEntry;

enum class ForceMode {
    Force,           // continuous: dv = F * dt / m over the next step
    Acceleration,    // continuous, mass ignored: dv = a * dt
    Impulse,         // at once: dv = J / m
    VelocityChange,  // at once: dv given
};

enum class CollisionDetection {
    Discrete,
    Continuous,  // sweeps the body's motion each step so that it cannot tunnel through thin walls
};

// A simulated body. Its colliders are the enabled colliders on its object and on descendants
// that have no body of their own. A dynamic body writes its pose to its object after every step;
// a kinematic body follows its object. Moving a dynamic body's object by code teleports it.
class Rigidbody : public Component {
public:
    // Bits of constraints(): motion along or about world axes that the body never makes.
    enum Constraint : int {
        None = 0,
        FreezePositionX = 1 << 1,
        FreezePositionY = 1 << 2,
        FreezePositionZ = 1 << 3,
        FreezeRotationX = 1 << 4,
        FreezeRotationY = 1 << 5,
        FreezeRotationZ = 1 << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };

    Rigidbody() = default;
    ~Rigidbody() override;

    // Units per second. A velocity set here is the one the next step moves with.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);

    float mass() const { return mass_; }
    void setMass(float mass);
    // Exponential slow-down rates: each step scales the velocity by exp(-drag * dt).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // A kinematic body is moved only by its object's transform and pushes dynamic bodies.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    int constraints() const { return constraints_; }
    void setConstraints(int constraints);
    CollisionDetection collisionDetection() const { return collisionDetection_; }
    void setCollisionDetection(CollisionDetection mode);

    // Where the body's mass sits, in world space.
    Vec3 worldCenterOfMass() const;
    bool isSleeping() const;
    void wakeUp();

    // Forces act on the centre of mass, so they never turn the body. No effect on kinematic
    // bodies or without a physics world.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `centre` (lowered by `upwardsModifier` for the direction only,
    // which lifts the push). The strength falls off linearly, force * (1 - d / radius), with d
    // the distance from `centre` to the body's centre of mass; nothing happens beyond `radius`.
    // A radius of 0 gives the full force at any distance.
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    static void describe(Fields<Rigidbody>& f);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsBackend;

    BodyEntry* entry_ = nullptr;  // set while a physics world simulates this body
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = None;
    CollisionDetection collisionDetection_ = CollisionDetection::Discrete;
    // The motion while no physics world holds the body.
    Vec3 velocity_;
    Vec3 angularVelocity_;
};

}  // namespace platform
