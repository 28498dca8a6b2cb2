#pragma once

#include "platform/core/event.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// The thrown projectile: held in the hand as a trigger, then flying at a constant speed and
// height, ricocheting off obstacles by exact reflection, freeing itself when stuck, and removed
// by its lifetime rules.
class Shield : public platform::Component {
public:
    float _rotationSpeed = 1;
    float _lifeTime = 3;
    float _curLifeTime = 0;
    float _speed = 20;
    float _flyHeight = 0.75f;
    platform::LayerMask _obstaclesLayers;
    platform::Vec3 _lastVelocity;
    bool _lastThrow = false;
    bool _collideInThisFrame = false;
    platform::LayerMask _enemyLayer;
    float _checkDistance = 3;
    platform::Ref<platform::Rigidbody> _rigidBody;
    platform::Ref<platform::Collider> _collider;
    platform::Ref<platform::CapsuleCollider> capsuleCollider;
    platform::ListenerId _throwAction = 0;
    platform::Ref<platform::Object> _lastStuckedCollider;
    bool _startedZoom = false;  // its last-enemy check started the slow-motion zoom
    bool _removed = false;

    // Game seconds a thrown shield may outlast its lifetime before it is removed whatever else
    // holds. In play one still in view after its lifetime goes at its next wall, within a second
    // in every shipped arena (rebound-sim sweep), so this only ends one that never gets there.
    static constexpr float kLifetimeGrace = 2;

    void Throw(platform::Vec3 direction, platform::Vec3 spawnPos, bool lastThrow);
    void SelfDestroy();
    void CheckLastTarget();

    void onCollisionEnter(const platform::Collision& collision) override;
    void onCollisionStay(const platform::Collision& collision) override;
    void onBecameInvisible() override;

    static void describe(platform::Fields<Shield>& f);

protected:
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;

private:
    // Frees a nearly stopped shield off the nearest obstacle in reach; false when none is.
    bool Unstick();
    void turnAway(platform::Vec3 velocity, platform::Vec3 pressedBy);
    void notePress(const platform::Collision& collision);

    // The horizontal contact normals of the bodies off the obstacle layers that it touched in
    // the last physics step, summed: where what it pushes pushes it back.
    platform::Vec3 pressedBy_;
};
