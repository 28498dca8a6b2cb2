/*
 * Turns a hard strike or a nearby blast into an explosion that can spread from bomb to bomb.
 * `onCollisionEnter` filters the strike and either starts the fuse or calls `Activate` at once;
 * `Activate` swaps the whole bomb for its debris, and `blast` then acts on what lies in the
 * radius. Other bombs are reached through `scheduleActivate`, so a chain runs over time and not by
 * recursion. `exploded_` lets `Activate` take effect once, however many calls arrive.
 */
#include "game/objects/Bomb.h"

#include "game/objects/AudioManager.h"
#include "game/objects/Enemy.h"
#include "game/objects/Glass.h"
#include "platform/physics/collision.h"
#include "platform/physics/queries.h"
#include "platform/scene/world.h"

using platform::Vec3;

namespace {
constexpr float kImpulseToExplode = 3;
// In a row where each blast reaches only the next bomb, four bombs go off at about 0, 0.1, 0.2 and
// 0.3 s.
constexpr float kChainDelay = 0.1f;
}  // namespace

void Bomb::start() {
    _projectilesRigidbody = Glass::shardBodies(_brokenVersion.get());
    if (_activationClip) _explosionDelay = _activationClip->length();
}

void Bomb::onCollisionEnter(const platform::Collision& collision) {
    // An impulse of exactly 3 is refused, and so is NaN, because the negated test lets through
    // only values above the limit.
    if (!(length(collision.impulse) > kImpulseToExplode)) return;
    const platform::Object* other =
        collision.transform ? collision.transform : collision.gameObject;
    if (!other || !_contactLayer.contains(other->layer())) return;
    if (_delayedExplosion) {
        // Clearing the flag makes the fuse a one-time step: a second strong strike while it burns
        // takes the other branch, which drops the pending call and explodes at once.
        _delayedExplosion = false;
        if (platform::AudioSource* source = _activationAudioSource.get()) {
            source->setClip(_activationClip);
            source->play();
        }
        scheduleActivate(_explosionDelay);
    } else {
        cancelInvoke("Activate");
        Activate();
    }
}

void Bomb::scheduleActivate(float delay) {
    invoke("Activate", delay, [this] { Activate(); });
}

// Gives 0 when the trigger collider is unset or is not a sphere.
float Bomb::blastRadius() const {
    const auto* sphere = dynamic_cast<const platform::SphereCollider*>(_triggerCollider.get());
    return sphere ? sphere->radius() : 0;
}

void Bomb::Activate() {
    // Two blasts that reach one bomb both set it off; it explodes at the first.
    if (exploded_) return;
    // Set before `blast`, since the overlap query may find this bomb's own collider and schedule
    // it again; that later call then returns above.
    exploded_ = true;
    if (_activationAudioSource) _activationAudioSource->stop();
    if (_unbrokenVersion) _unbrokenVersion->setActive(false);
    if (platform::Object* broken = _brokenVersion.get()) {
        broken->setActive(true);
        broken->setParent(nullptr, true);
    }
    const Vec3 centre = object().position();
    AudioManager::PlayClipAtPosition(world(), _explosionClip, centre, 1, 10, 1, nullptr);
    const float radius = blastRadius();
    for (const auto& body : _projectilesRigidbody) push(body.get(), centre, radius);
    blast(centre, radius);
}

void Bomb::blast(Vec3 centre, float radius) {
    for (platform::Collider* collider :
         platform::physics::overlapSphere(world(), centre, radius, _contactLayer.value)) {
        platform::Object& struck = collider->object();
        // Bombs and glass are looked up through the parents and before the body test, so a
        // collider on a child, or one without a Rigidbody, still sets them off.
        if (Bomb* other = struck.getComponentInParent<Bomb>()) other->scheduleActivate(kChainDelay);
        if (Glass* glass = struck.getComponentInParent<Glass>())
            for (const auto& shard : glass->Break()) push(shard.get(), centre, radius);
        platform::Rigidbody* body = struck.getComponent<platform::Rigidbody>();
        if (!body) continue;
        if (Enemy* enemy = struck.getComponent<Enemy>()) {
            // Runs before `GetHit`, while this enemy has not yet taken the hit. The force then
            // goes to the ragdoll's bones and not to the enemy's own body.
            CheckForLastEnemy(struck, _brokenVersion.get());
            enemy->GetHit();
            for (const auto& bone : enemy->ragdollRigidbodies) push(bone.get(), centre, radius);
        } else {
            push(body, centre, radius);
        }
    }
}

// Callers pass `get()` of stored references unchecked, so a null body ends here.
void Bomb::push(platform::Rigidbody* body, Vec3 centre, float radius) const {
    if (body) body->addExplosionForce(_explosionForce, centre, radius);
}

void Bomb::describe(platform::Fields<Bomb>& f) {
    describeDamageable(f);
    f.field("_delayedExplosion", &Bomb::_delayedExplosion)
        .means(
            "a fuse bomb: the first strike plays the activation clip, and the blast follows when "
            "it ends")
        .field("_activationClip", &Bomb::_activationClip)
        .means("the fuse's sound; its length is the fuse's")
        .field("_activationAudioSource", &Bomb::_activationAudioSource)
        .means("the source that plays the fuse's sound")
        .field("_unbrokenVersion", &Bomb::_unbrokenVersion)
        .means("the whole bomb, switched off when it blows")
        .field("_brokenVersion", &Bomb::_brokenVersion)
        .means("its debris, switched on and set free when it blows")
        .field("_contactLayer", &Bomb::_contactLayer)
        .means("layers whose strike sets it off, and the layers the blast reaches")
        .field("_triggerCollider", &Bomb::_triggerCollider)
        .means("a sphere collider whose radius is the blast radius")
        .field("_explosionForce", &Bomb::_explosionForce)
        .means("push of the blast on bodies and debris in its radius")
        .field("_explosionClip", &Bomb::_explosionClip)
        .means("the blast's sound");
}
