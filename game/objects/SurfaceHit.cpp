/*
 * Plays a sound and spawns a particle template for a collision that first passes the layer filter
 * and then a minimum strength; either effect is skipped when it is not set.
 */
#include "game/objects/SurfaceHit.h"

#include "game/objects/AudioManager.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"

namespace {

// How hard the hit was: a body carried by a parent body counts that body's momentum along the
// contact normal (component by component), anything else its relative speed.
float strength(const platform::Collision& collision) {
    const platform::Object* other = collision.gameObject;
    if (other && other->parent())
        if (auto* body = other->parent()->getComponent<platform::Rigidbody>()) {
            // With no contacts the normal is zero, so the strength is 0 and the hit is dropped.
            // For mass 2, velocity (3, 4, 0) and normal (0, 1, 0) the product is (0, 4, 0), giving
            // 2 * 4 = 8.
            const platform::Vec3 n =
                collision.contacts.empty() ? platform::Vec3{} : collision.contacts[0].normal;
            return body->mass() * length(scale(body->velocity(), n));
        }
    return length(collision.relativeVelocity);
}

}  // namespace

void SurfaceHit::onCollisionEnter(const platform::Collision& collision) {
    if (!collision.gameObject || !_contactLayer.contains(collision.gameObject->layer())) return;
    if (strength(collision) < 1) return;
    if (_contactSound)
        AudioManager::PlayClipAtPosition(world(), _contactSound, object().position(), 1, 10,
                                         world().random().range(0.8f, 1.1f), nullptr);
    // A hit measured by relative speed can get here without contacts, so the list is checked
    // before its first point is read.
    if (_contactParticle && !collision.contacts.empty())
        world().instantiate(*_contactParticle, collision.contacts[0].point,
                            platform::Quat::identity());
}

void SurfaceHit::describe(platform::Fields<SurfaceHit>& f) {
    f.field("_contactSound", &SurfaceHit::_contactSound)
        .field("_contactLayer", &SurfaceHit::_contactLayer)
        .field("_contactParticle", &SurfaceHit::_contactParticle);
}
