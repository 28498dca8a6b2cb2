#pragma once

#include "game/play/Shield.h"
#include "objects_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"

namespace rebound_test {

// A shield as the shield template makes it, built in code: a body without gravity, a capsule
// that starts as a trigger, and the obstacle layer.
inline Shield& makeShield(platform::World& world, platform::Vec3 at) {
    platform::Object& o = world.createObject("Shield");
    o.setPosition(at);
    o.setLayer(kShieldLayer);
    auto& body = o.addComponent<platform::Rigidbody>();
    body.setUseGravity(false);
    auto& capsule = o.addComponent<platform::CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setIsTrigger(true);
    auto& shield = o.addComponent<Shield>();
    shield._rigidBody = &body;
    shield._collider = &capsule;
    shield.capsuleCollider = &capsule;
    shield._obstaclesLayers = maskOf({kObstacleLayer});
    return shield;
}

// What the template adds for flying among bodies: a flat capsule, and a body held at its height
// and upright whose path is swept.
inline void flyAsTheTemplate(Shield& shield) {
    shield.capsuleCollider->setHeight(0.2f);
    shield._rigidBody->setConstraints(platform::Rigidbody::FreezePositionY |
                                      platform::Rigidbody::FreezeRotation);
    shield._rigidBody->setCollisionDetection(platform::CollisionDetection::Continuous);
}

}  // namespace rebound_test
