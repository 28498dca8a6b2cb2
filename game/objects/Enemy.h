#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/play/CharacterAnimation.h"
#include "platform/audio/audio_clip.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/content.h"
#include "platform/scene/fields.h"
#include "platform/scene/routine.h"

// A character of the level: loses health to touches by bodies of its hit layers, dies as a
// ragdoll, reports its death and, as the last enemy, starts the slow-motion zoom on itself.
// A movable enemy walks its closed route by the animation's root motion; its patrol only turns
// it toward the next way point.
class Enemy : public platform::Component {
public:
    int _health = 1;
    int _curHealth = 0;
    platform::LayerMask _hitLayers;
    platform::LayerMask _notCollideLayer;
    platform::LayerMask _deadEnemyLayer;
    float _notCollideDelay = 0.3f;
    platform::Ref<platform::Collider> _collider;
    platform::Ref<CharacterAnimation> _animation;
    platform::Ref<platform::Rigidbody> _rigidBody;
    platform::Ref<platform::Object> zoomCameraTarget;
    bool _movableEnemy = false;
    std::vector<platform::Ref<platform::Object>> _moveTargets;
    float _rotateSpeed = 10;
    std::vector<platform::Ref<platform::Rigidbody>> ragdollRigidbodies;
    std::shared_ptr<const platform::AudioClip> _hitSound;
    std::shared_ptr<const platform::Template> _hitParticle;
    float _hitParticleSpawnHeight = 1;
    bool _isDead = false;

    void GetHit();
    // Whether one more hit (GetHit) kills it: it stands with no more than one health point left.
    bool diesOfNextHit() const { return !_isDead && _curHealth <= 1; }
    // Whether a touch by `body` kills it, as its contact reaction takes a touch: a body of its
    // hit layers costs it a health point.
    bool diesOfTouchBy(const platform::Object& body) const {
        return _hitLayers.contains(body.layer()) && diesOfNextHit();
    }
    void TurnOffCollide();
    void CheckForLastEnemy();
    static void SetLayer(platform::Object& root, int layer);
    static void ChangeLayersRecursively(platform::Object& trans, int layer);

    void onCollisionEnter(const platform::Collision& collision) override;

    static void describe(platform::Fields<Enemy>& f);

protected:
    void start() override;

private:
    platform::Routine Patroling();
    // Why the route cannot be patrolled, or empty when it can.
    std::string routeProblem() const;
    void reachNextWaypoint(std::size_t& target);

    // Where the touch being handled pushes the enemy (horizontal), or zero outside a touch.
    platform::Vec3 blow_;
};
