#include "game/objects/DamageableProjectale.h"

#include "platform/physics/collider.h"
#include "platform/scene/world.h"

namespace {
constexpr float kRestingSpeed = 1;
}  // namespace

void DamageableProjectale::start() {
    _curTimeToDeactivate = world().time().now() + _timeToDeactivate;
}

void DamageableProjectale::fixedUpdate() {
    platform::Rigidbody* body = _rigidBody.get();
    if (body && length(body->velocity()) < kRestingSpeed &&
        _curTimeToDeactivate <= world().time().now())
        Deactivate();
}

// The piece stays as still scenery.
void DamageableProjectale::Deactivate() {
    if (platform::Rigidbody* body = _rigidBody.get()) world().destroy(*body);
    if (platform::Collider* collider = getComponent<platform::Collider>())
        world().destroy(*collider);
    // Destruction waits for the end of the frame; the piece is done with its body from now on.
    _rigidBody.reset();
}

void DamageableProjectale::describe(platform::Fields<DamageableProjectale>& f) {
    describeDamageable(f);
    f.field("_timeToDeactivate", &DamageableProjectale::_timeToDeactivate)
        .means("seconds of flight at the least before a piece at rest stops being a body")
        .field("_rigidBody", &DamageableProjectale::_rigidBody)
        .means("the piece's body");
}
