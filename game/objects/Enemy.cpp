#include "game/objects/Enemy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/aim/Zoom.h"
#include "game/objects/AudioManager.h"
#include "game/play/GameManager.h"
#include "platform/core/format.h"
#include "platform/core/geometry.h"
#include "platform/core/log.h"
#include "platform/physics/collision.h"
#include "platform/scene/world.h"

using platform::Vec3;

namespace {

// A way point counts as reached within this squared distance.
constexpr float kReachSqrDistance = 0.1f;
constexpr float kMinDirectionLength = 1e-15f;

bool identical(platform::Quat a, platform::Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Unsigned, in degrees, with the tolerance and the degree factor the patrol's log line uses.
float angleTo(Vec3 forward, Vec3 toTarget) {
    const float s = std::sqrt(sqrLength(toTarget) * sqrLength(forward));
    if (s < kMinDirectionLength) return 0;
    return std::acos(std::clamp(dot(toTarget, forward) / s, -1.0f, 1.0f)) * platform::kRad2Deg;
}

// A target behind the enemy: its angle, to the nearest ten (halves to even), is 150 to 210.
bool needsTurn(float angle) {
    const float rounded = std::fabs(10 * std::nearbyint(angle / 10));
    return rounded >= 150 && rounded <= 210;
}

}  // namespace

void Enemy::start() {
    _curHealth = _health;
    ragdollRigidbodies.clear();
    for (platform::Rigidbody* body : object().getComponentsInChildren<platform::Rigidbody>())
        ragdollRigidbodies.emplace_back(body);
    if (CharacterAnimation* animation = _animation.get()) {
        // The bone colliders wait switched off until the ragdoll takes over; scene data has no
        // way to switch a collider off.
        for (const auto& collider : animation->_ragdollColliders)
            if (collider) collider->setEnabled(false);
        animation->IsMove(_movableEnemy);
    }
    if (!_movableEnemy) return;
    if (const std::string problem = routeProblem(); !problem.empty()) {
        platform::log::error("Enemy " + object().path() + ": " + problem +
                             "; the patrol does not start");
        return;
    }
    startRoutine(Patroling());
}

std::string Enemy::routeProblem() const {
    std::vector<Vec3> points;
    for (const auto& target : _moveTargets) {
        if (!target) return "a way point of its route is missing";
        points.push_back(target->position());
    }
    // A ball of the reach's size around every way point means the reach loop never ends.
    if (!points.empty() && platform::smallestBall(points).sqrRadius <= kReachSqrDistance)
        return "some point lies within reach of every way point of its route, so the patrol "
               "would never leave it";
    return {};
}

void Enemy::onCollisionEnter(const platform::Collision& collision) {
    if (_isDead) return;
    const platform::Object* other =
        collision.transform ? collision.transform : collision.gameObject;
    if (!other || !_hitLayers.contains(other->layer())) return;
    // The striking body's motion toward the enemy, or else the way from it to the enemy.
    const Vec3 motion = -collision.relativeVelocity;
    const Vec3 away = object().position() - other->position();
    blow_ = platform::normalize(sqrLength(Vec3{motion.x, 0, motion.z}) > 0.01f
                                    ? Vec3{motion.x, 0, motion.z}
                                    : Vec3{away.x, 0, away.z});
    GetHit();
    blow_ = Vec3::zero();
}

void Enemy::GetHit() {
    if (_isDead) return;
    _curHealth -= 1;
    if (_curHealth > 0) return;
    CheckForLastEnemy();
    SetLayer(object(), platform::layerFromMask(_deadEnemyLayer.value));
    if (_collider) _collider->setEnabled(false);
    if (_rigidBody) _rigidBody->setIsKinematic(true);
    if (_animation) {
        _animation->ActivateRagdoll();
        // Struck by no body (a blast, a falling crate): it falls back from where it looks.
        _animation->KnockOver(blow_ != Vec3::zero() ? blow_ : -object().forward());
    }
    _isDead = true;
    GameManager::EnemyIsDead();
    invoke("TurnOffCollide", _notCollideDelay, [this] { TurnOffCollide(); });
    const Vec3 position = object().position();
    if (_hitSound)
        AudioManager::PlayClipAtPosition(world(), _hitSound, position, 1, 10,
                                         world().random().range(0.8f, 1.1f), nullptr);
    if (_hitParticle)
        world().instantiate(*_hitParticle, position + Vec3{0, _hitParticleSpawnHeight, 0},
                            platform::Quat::identity());
}

void Enemy::TurnOffCollide() {
    ChangeLayersRecursively(object(), platform::layerFromMask(_notCollideLayer.value));
}

void Enemy::CheckForLastEnemy() {
    GameManager* manager = GameManager::current.get();
    if (manager && manager->EnemyCount() == 1 && !Zoom::isSlowMoActivated)
        Zoom::Activate(zoomCameraTarget.get(), false);
}

// A mask that names no layer leaves the layers as they are.
void Enemy::SetLayer(platform::Object& root, int layer) {
    if (layer < 0) return;
    root.setLayer(layer);
    for (std::size_t i = 0; i < root.childCount(); ++i) SetLayer(*root.child(i), layer);
}

void Enemy::ChangeLayersRecursively(platform::Object& trans, int layer) {
    SetLayer(trans, layer);
}

platform::Routine Enemy::Patroling() {
    if (_moveTargets.empty()) co_return;
    std::size_t target = 1;
    platform::Object& self = object();
    self.setRotation(platform::Quat::lookRotation(
        platform::normalize(_moveTargets[target]->position() - self.position())));
    // A way point destroyed under the route ends the patrol.
    while (std::all_of(_moveTargets.begin(), _moveTargets.end(),
                       [](const auto& point) { return point.alive(); })) {
        // Never more than once round the route in one step.
        for (std::size_t advanced = 0;
             advanced < _moveTargets.size() &&
             sqrLength(self.position() - _moveTargets[target]->position()) <= kReachSqrDistance;
             ++advanced)
            reachNextWaypoint(target);
        if (_animation && !_animation->isTurning) {
            const Vec3 p = self.position(), w = _moveTargets[target]->position();
            const Vec3 heading = platform::normalize({w.x - p.x, 0, w.z - p.z});
            const float fraction = _rotateSpeed * world().time().fixedDeltaTime;
            const platform::Quat turned =
                platform::slerp(self.rotation(), platform::Quat::lookRotation(heading), fraction);
            // Once the turn has converged nothing is written, so that the ragdoll of a dead
            // enemy is not dragged along every step and can come to rest.
            if (!identical(turned, self.rotation())) self.setRotation(turned);
        }
        co_await platform::nextFixedStep();
    }
}

void Enemy::reachNextWaypoint(std::size_t& target) {
    target = (target + 1) % _moveTargets.size();
    platform::Object& self = object();
    const Vec3 forward = self.forward();
    const float angle = angleTo(forward, _moveTargets[target]->position() - self.position());
    platform::log::info(platform::toString(angle) + " FORWARD " + platform::toStringF2(forward) + " NAME " +
                        self.name());
    if (!needsTurn(angle) || !_animation) return;
    if (world().random().range(0, 100) > 50)
        _animation->LeftTurn();
    else
        _animation->RightTurn();
}

void Enemy::describe(platform::Fields<Enemy>& f) {
    f.field("_health", &Enemy::_health)
        .means("strikes it takes to die")
        .field("_hitLayers", &Enemy::_hitLayers)
        .means("layers of the bodies whose touch strikes it")
        .field("_notCollideLayer", &Enemy::_notCollideLayer)
        .means("the layer its parts move to a while after it dies, out of the way of throws")
        .field("_deadEnemyLayer", &Enemy::_deadEnemyLayer)
        .means("the layer it moves to when it dies")
        .field("_notCollideDelay", &Enemy::_notCollideDelay)
        .means("seconds from its death to the move onto the non-colliding layer")
        .field("_collider", &Enemy::_collider)
        .means("its collider, switched off when it dies")
        .field("_animation", &Enemy::_animation)
        .means("its animation, which turns to ragdoll when it dies")
        .field("_rigidBody", &Enemy::_rigidBody)
        .means("its body, made kinematic when it dies")
        .field("zoomCameraTarget", &Enemy::zoomCameraTarget)
        .means("where the slow-motion zoom looks when it is the last enemy to die")
        .field("_movableEnemy", &Enemy::_movableEnemy)
        .means("it walks its route of way points")
        .field("_moveTargets", &Enemy::_moveTargets)
        .means("the way points of its closed route")
        .field("_rotateSpeed", &Enemy::_rotateSpeed)
        .means("how fast it turns toward the next way point (share a second)")
        .field("_hitSound", &Enemy::_hitSound)
        .means("the sound of its death")
        .field("_hitParticle", &Enemy::_hitParticle)
        .means("the effect spawned where it dies")
        .field("_hitParticleSpawnHeight", &Enemy::_hitParticleSpawnHeight)
        .means("height above its position of that effect");
}
