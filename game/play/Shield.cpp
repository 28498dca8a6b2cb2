/*
 * Flies a shield from the hand to its removal. It waits for PlayerController::throwEvent, whose
 * listener Throw() detaches it and sets it moving; from then on fixedUpdate() holds its speed and
 * frees it when it stalls, while onCollisionEnter() reflects it off walls from the velocity saved
 * in _lastVelocity. _curLifeTime is the clock time at which its lifetime ends, and while that is
 * zero or less the body is kept still. The removal rules all lead to SelfDestroy(), which acts
 * once and reports the end of a last throw. With one enemy left, CheckLastTarget() also looks
 * ahead for the strike that starts the zoom.
 */
#include "game/play/Shield.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/aim/Zoom.h"
#include "game/objects/Enemy.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerController.h"
#include "platform/anim/animator.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/physics/collision.h"
#include "platform/physics/queries.h"
#include "platform/render/debug_draw.h"
#include "platform/render/particles.h"
#include "platform/scene/world.h"

using platform::Vec3;

namespace {

// 10·c rounded half to even, then divided by 10: only its sign and whether it is zero matter.
float tenth(float c) {
    // Drops small components, so a face barely tilted off an axis takes no part in that axis's
    // check: 0.04 becomes 0, while 0.06 becomes 0.1.
    return std::nearbyint(10.0f * c) / 10.0f;
}

int sign(float c) {
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// One look-ahead ray of the last-enemy check: where it starts and what it met.
struct LookAhead {
    Vec3 origin;
    bool hit = false;
    // Meaningful only when hit is true.
    platform::RaycastHit nearest;
    platform::Color color = {0, 1, 0, 1};  // nothing, or a layer of neither mask
};

// Gives 0 for a missing collider or one of another shape, which is then treated as a point.
float capsuleRadius(const platform::Collider* collider) {
    const auto* capsule = dynamic_cast<const platform::CapsuleCollider*>(collider);
    return capsule ? capsule->radius() : 0;
}

// Whether the shield, carried on by its velocity, and the enemy, carried on by its root motion,
// overlap once the shield has covered the distance to it; if so, the zoom starts on the enemy.
bool interceptLastEnemy(const Enemy& enemy, Vec3 position, Vec3 velocity, float shieldRadius) {
    const platform::Object& body = enemy.object();
    const Vec3 q = body.position();
    const float enemyRadius = capsuleRadius(body.getComponent<platform::CapsuleCollider>());
    const auto* animator = body.getComponentInChildren<platform::Animator>();
    const Vec3 motion = animator ? animator->velocity() : Vec3::zero();
    // The path until the shield's edge reaches the enemy's position. At distance 10.5, radius 0.5
    // and speed 20, d is 10 and t is 0.5 s, in which an enemy moving at 2 units a second gets 1
    // unit further.
    const float d = platform::distance(position, q) - shieldRadius;
    const float t = d / length(velocity);
    const Vec3 s = position + platform::normalize(velocity) * d;
    const Vec3 e = q + motion * t;
    // Adding s.y to the enemy's height leaves e.y as the whole vertical difference, so an enemy at
    // y = 0 is compared purely on the ground plane.
    const float gap = platform::distance(s, {e.x, e.y + s.y, e.z});
    const bool intersect = gap <= shieldRadius + enemyRadius;
    if (intersect) Zoom::Activate(enemy.zoomCameraTarget.get(), false);
    platform::log::info(std::string(intersect ? "INTERSECT " : "NOT INTERSECT ") +
                        platform::toString(gap) +
                        " DIST RAD 1:" + platform::toString(shieldRadius) +
                        " RAD 2: " + platform::toString(enemyRadius));
    return intersect;
}

}  // namespace

void Shield::onEnable() {
    // The handle is kept so that Throw() can remove this one listener.
    _throwAction = listen(*PlayerController::throwEvent,
                          [this](Vec3 direction, Vec3 spawnPos, bool lastThrow) {
                              Throw(direction, spawnPos, lastThrow);
                          });
    listen(GameManager::levelCompletedEvent, [this] { SelfDestroy(); });
}

// Takes the shield out of the hand. The given point supplies x and z alone; the height is the
// shield's own _flyHeight, so flights are level wherever the hand was.
void Shield::Throw(Vec3 direction, Vec3 spawnPos, bool lastThrow) {
    object().setRotation(platform::Quat::identity());
    object().setParent(nullptr, true);
    object().setPosition({spawnPos.x, _flyHeight, spawnPos.z});
    if (_rigidBody) _rigidBody->setVelocity(direction * _speed);
    if (_collider) _collider->setIsTrigger(false);
    _lastThrow = lastThrow;
    // Reaching this time removes nothing by itself: it takes a wall hit or leaving the view. The
    // timer below catches a shield that does neither, kLifetimeGrace seconds later.
    _curLifeTime = world().time().now() + _lifeTime;
    invoke("Outlived", _lifeTime + kLifetimeGrace, [this] {
        platform::log::warning("Shield " + platform::toString(kLifetimeGrace) +
                               " s past its lifetime, still in play: removed");
        SelfDestroy();
    });
    if (auto* trail = object().getComponentInChildren<platform::ParticleSystem>()) trail->play();
    // Without this, the next throw would launch this shield again while it is still flying.
    PlayerController::throwEvent->remove(_throwAction);
}

void Shield::update() {
    if (_rigidBody && length(_rigidBody->velocity()) > 0 && _curLifeTime > 0)
        object().rotate(Vec3::up(), _rotationSpeed * world().time().deltaTime);
}

void Shield::fixedUpdate() {
    if (!_rigidBody) return;
    // Saved before the corrections below, because onCollisionEnter() needs the incoming motion and
    // the contact may already have changed the body's own velocity.
    _lastVelocity = _rigidBody->velocity();
    _collideInThisFrame = false;
    // Takes the presses gathered since the last step and empties the sum, so an old contact can't
    // steer a later stall.
    const Vec3 pressedBy = std::exchange(pressedBy_, Vec3::zero());
    if (_curLifeTime <= 0) {
        _rigidBody->setVelocity(Vec3::zero());
    } else {
        const Vec3 velocity = _rigidBody->velocity();
        const float s = length(velocity);
        // At a _speed of 20, both 25 and 12 are scaled back to 20, while 0.4 counts as stalled.
        // Then a wall in reach is tried first, and turnAway() runs only if Unstick() finds none.
        if (s > _speed || (1 < s && s < _speed))
            _rigidBody->setVelocity(velocity / s * _speed);
        else if (s < 1 && !Unstick())
            turnAway(velocity, pressedBy);
    }
    // Comes last so that it looks along the velocity just corrected.
    CheckLastTarget();
}

// Nearly stopped with no obstacle in reach, the shield was stopped by what it pushes (a crate or
// an enemy held against a wall) or by a body it met: it goes on at its speed, reflected off what
// it is pressed against when it is heading into it. Still and touching nothing, it stays still.
void Shield::turnAway(Vec3 velocity, Vec3 pressedBy) {
    const Vec3 n = platform::normalize(pressedBy);
    Vec3 d = platform::normalize(velocity);
    // A body at rest gets -n, which the next line reflects to +n, so it leaves along the contact
    // normal. With no contact either, both vectors are zero and so is the new velocity.
    if (d == Vec3::zero()) d = -n;
    if (dot(d, n) < 0) d = platform::reflect(d, n);
    _rigidBody->setVelocity(platform::normalize(d) * _speed);
}

// Adds up the normals of all contacts in the step, without their height, so that the push stays
// horizontal. Opposite presses cancel out.
void Shield::notePress(const platform::Collision& collision) {
    for (const platform::ContactPoint& contact : collision.contacts)
        pressedBy_ += Vec3{contact.normal.x, 0, contact.normal.z};
}

// Frees a shield stalled at a wall by sending it off the nearest obstacle within 0.1 of its edge.
// The obstacle used last time is passed over, so in a corner the calls alternate between the two
// walls instead of repeating the same bounce. Returns false when no other obstacle is in reach.
bool Shield::Unstick() {
    const Vec3 position = object().position();
    const float radius = capsuleCollider ? capsuleCollider->radius() : 0;
    platform::Object* winner = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    bool doubleStuck = false;
    for (platform::Collider* candidate : platform::physics::overlapSphere(
             world(), position, radius + 0.1f, _obstaclesLayers.value)) {
        platform::Object& other = candidate->object();
        if (_lastStuckedCollider.get() == &other) {
            doubleStuck = true;
            continue;
        }
        // Measured to the object's position, not its surface, so a long wall can lose to a small
        // block that is farther from touching.
        const float distance = platform::distance(position, other.position());
        if (distance < nearest) {
            nearest = distance;
            winner = &other;
        }
    }
    if (!winner) return false;
    _lastStuckedCollider = winner;
    // The ray towards the obstacle supplies the normal of the face in between. Heading (1, 0, 0)
    // into a face with normal (-1, 0, 0) sends the shield back along (-1, 0, 0).
    const Vec3 d = platform::normalize(winner->position() - position);
    Vec3 n;
    platform::RaycastHit hit;
    if (platform::physics::raycast(world(), {position, d}, hit, platform::physics::kInfinity,
                                   _obstaclesLayers.value))
        n = hit.normal;
    _rigidBody->setVelocity(platform::normalize(platform::reflect(d, n)) * _speed);
    platform::log::warning("WALL STUCK " + platform::toStringF2(n) + " NAME " + winner->name() +
                           " DOUBLE STUCK " + (doubleStuck ? "True" : "False"));
    return true;
}

// Walls are left out because Unstick() finds them by its own overlap test.
void Shield::onCollisionStay(const platform::Collision& collision) {
    if (collision.gameObject && !_obstaclesLayers.contains(collision.gameObject->layer()))
        notePress(collision);
}

void Shield::onCollisionEnter(const platform::Collision& collision) {
    if (!collision.gameObject) return;
    // Crates, enemies and other bodies cause no ricochet; their contact is just noted for
    // turnAway().
    if (!_obstaclesLayers.contains(collision.gameObject->layer())) return notePress(collision);
    // One ricochet per fixed step: a second wall would start again from the same saved velocity
    // and overwrite the first bounce.
    if (_collideInThisFrame || collision.contacts.empty()) return;
    const Vec3 n = collision.contacts[0].normal;
    const float nX = tenth(n.x), nZ = tenth(n.z);
    const Vec3 d = platform::normalize(_lastVelocity);
    const float dX = tenth(d.x), dZ = tenth(d.z);
    // A face that points along the motion on an axis would turn the shield back on that axis:
    // flip that axis of the incoming motion first, so that the reflection keeps it.
    if (sign(nX) == sign(dX) && nX != 0 && dX != 0) {
        // Example: motion (0.6, 0, 0.8) meets a normal of (0.71, 0, -0.71). Both x are positive,
        // so the motion becomes (-0.6, 0, 0.8) and reflects to about (0.8, 0, -0.6): x carries on
        // and z turns back.
        _lastVelocity.x = -_lastVelocity.x;
        platform::log::info("X REFLECTION INVERT");
    }
    if (sign(nZ) == sign(dZ) && nZ != 0 && dZ != 0) {
        _lastVelocity.z = -_lastVelocity.z;
        platform::log::info("Z REFLECTION INVERT");
    }
    // Normalized again because the flips may have changed _lastVelocity, while d still holds the
    // motion as it came in.
    const Vec3 u = platform::normalize(_lastVelocity);
    const Vec3 r = platform::reflect(u, n);
    _rigidBody->setVelocity(r * _speed);

    auto& debug = platform::debugDraw(world());
    const Vec3 position = object().position();
    // Green shows the plain reflection and blue the one used, so the two part when an axis was
    // flipped.
    debug.ray(position, platform::reflect(d, n) * 2, {0, 1, 0, 1}, 0.1f);
    debug.ray(position, d * 2, {1, 0, 0, 1}, 0.1f);
    debug.ray(collision.contacts[0].point, n, {0, 1, 1, 1}, 0.1f);
    debug.ray(position, r * 2, {0, 0, 1, 1}, 0.1f);

    // The lifetime is tested at a wall hit, so an expired shield goes at its next ricochet.
    if (_curLifeTime > 0 && _curLifeTime <= world().time().now()) SelfDestroy();
    _collideInThisFrame = true;
}

void Shield::SelfDestroy() {
    // Several removal rules can fire before the end of the frame; the shield goes once.
    if (_removed) return;
    // Set before the calls below, so that if one of them leads back here it returns at once.
    _removed = true;
    // The kill this shield zoomed in on never came: slow motion ends with it.
    GameManager* manager = GameManager::current.get();
    // Only the shield that started the slow motion ends it, and only while an enemy is left; after
    // the kill the zoom is not cut short.
    if (_startedZoom && Zoom::isSlowMoActivated && manager && manager->EnemyCount() > 0)
        Zoom::Deactivate();
    if (_lastThrow) GameManager::LastThrowEnded();
    platform::log::info("SHIELD DESREOT");
    world().destroy(object());
}

// A shield with a 5 s lifetime that leaves the view 3 s after the throw is removed 2 s later, and
// nothing here cancels that if it comes back. One still held has no lifetime set and goes at once.
void Shield::onBecameInvisible() {
    const float now = world().time().now();
    if (_curLifeTime <= now)
        SelfDestroy();
    else if (!isInvoking("SelfDestroy"))  // leaving the view again changes nothing
        invoke("SelfDestroy", _curLifeTime - now, [this] { SelfDestroy(); });
}

void Shield::CheckLastTarget() {
    GameManager* manager = GameManager::current.get();
    // Runs for exactly one remaining enemy, and not during slow motion, so a zoom already under
    // way isn't requested again.
    if (!manager || manager->EnemyCount() != 1 || Zoom::isSlowMoActivated) return;
    const Vec3 position = object().position();
    const Vec3 velocity = _rigidBody ? _rigidBody->velocity() : Vec3::zero();
    const Vec3 n = platform::normalize(velocity);
    const float r = capsuleCollider ? capsuleCollider->radius() : 0;
    // Set back by one radius so that the rays start at the trailing edge and something already
    // touching the front is still ahead of them. The three rays together sweep the shield's full
    // width.
    const Vec3 centre = position - n * r;
    const Vec3 side = cross(n, Vec3::up()) * r;
    LookAhead rays[3];
    rays[0].origin = centre;
    rays[1].origin = centre + side;
    rays[2].origin = centre + cross(n, Vec3::down()) * r;
    // Both kinds share one mask, so a ray reports whichever comes first, and an enemy behind a
    // wall on that ray doesn't count.
    const int mask = _enemyLayer.value | _obstaclesLayers.value;
    std::vector<const LookAhead*> enemyHits, obstacleHits;
    for (LookAhead& ray : rays) {
        ray.hit =
            platform::physics::raycast(world(), {ray.origin, n}, ray.nearest, _checkDistance, mask);
        if (!ray.hit) continue;
        const int layer = ray.nearest.collider->object().layer();
        if (_enemyLayer.contains(layer)) {
            enemyHits.push_back(&ray);
            ray.color = {1, 0, 0, 1};
        } else if (_obstaclesLayers.contains(layer)) {
            obstacleHits.push_back(&ray);
            ray.color = {0, 1, 1, 1};
        }
    }
    if (!enemyHits.empty()) {
        // Any obstacle nearer than the farthest enemy hit blocks the course.
        for (const LookAhead* enemyHit : enemyHits)
            for (const LookAhead* obstacleHit : obstacleHits)
                if (obstacleHit->nearest.distance < enemyHit->nearest.distance) return;
        // The collider may sit on a child of the enemy, hence the search through its parents.
        // _startedZoom copies Zoom's own state after the call, so it is set only if slow motion
        // really is on.
        const Enemy* enemy =
            enemyHits.back()->nearest.collider->object().getComponentInParent<Enemy>();
        // Only a strike that kills is the last kill; one the enemy survives shows nothing.
        if (enemy && enemy->diesOfTouchBy(object()) &&
            interceptLastEnemy(*enemy, position, velocity, capsuleRadius(_collider.get())))
            _startedZoom = Zoom::isSlowMoActivated;
    }
    // Not reached when an obstacle blocks the course, so no rays are drawn in that case.
    auto& debug = platform::debugDraw(world());
    for (const LookAhead& ray : rays) debug.ray(ray.origin, n * _checkDistance, ray.color);
}

// The lifetime text is built from kLifetimeGrace, which keeps it in step with the timer that
// Throw() starts.
void Shield::describe(platform::Fields<Shield>& f) {
    f.field("_rotationSpeed", &Shield::_rotationSpeed)
        .means("its spin while it flies, in degrees a second")
        .field("_lifeTime", &Shield::_lifeTime)
        .means("seconds after the throw from which it goes at its next wall or out of view; " +
               platform::toString(kLifetimeGrace) + " s after those it goes wherever it is")
        .field("_speed", &Shield::_speed)
        .means("its flight speed in units a second, whatever it meets or pushes")
        .field("_flyHeight", &Shield::_flyHeight)
        .means("the height it is thrown at")
        .field("_obstaclesLayers", &Shield::_obstaclesLayers)
        .means("layers of the walls it ricochets off")
        .field("_enemyLayer", &Shield::_enemyLayer)
        .means("the enemies' layers (for the slow-motion zoom on the last one)")
        .field("_checkDistance", &Shield::_checkDistance)
        .means("how far ahead it looks for a killing strike on the last enemy")
        .field("_rigidBody", &Shield::_rigidBody)
        .means("its body, whose velocity it sets")
        .field("_collider", &Shield::_collider)
        .means("its capsule: a trigger while held, solid once thrown")
        .field("capsuleCollider", &Shield::capsuleCollider)
        .means("the capsule whose radius is the shield's");
}
