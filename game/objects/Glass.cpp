/*
 * Swaps a whole pane for its shards, either through a contact, which also pushes the shards, or
 * through the call without arguments, which leaves the push to its caller. The shard bodies are
 * gathered once at start and both ways use that list. `_isBroken` makes later contacts do nothing.
 */
#include "game/objects/Glass.h"

#include <algorithm>

using platform::Vec3;

namespace {

// The starting node's own active flag is not tested, because the broken version is still switched
// off when this runs; a switched-off child is skipped with its whole subtree.
void collectBodies(platform::Object& node, std::vector<platform::Ref<platform::Rigidbody>>& out) {
    for (platform::Rigidbody* body : node.getComponents<platform::Rigidbody>())
        out.emplace_back(body);
    for (std::size_t i = 0; i < node.childCount(); ++i)
        if (platform::Object& child = *node.child(i); child.activeSelf()) collectBodies(child, out);
}

// The copy is kept after the contact, when the objects and colliders it points to may be
// destroyed, so only plain values such as points and speed stay.
platform::Collision withoutPointers(platform::Collision collision) {
    collision.gameObject = collision.transform = nullptr;
    collision.collider = nullptr;
    collision.rigidbody = nullptr;
    for (auto& contact : collision.contacts) contact.thisCollider = contact.otherCollider = nullptr;
    return collision;
}

}  // namespace

std::vector<platform::Ref<platform::Rigidbody>> Glass::shardBodies(
    platform::Object* brokenVersion) {
    std::vector<platform::Ref<platform::Rigidbody>> bodies;
    if (brokenVersion) collectBodies(*brokenVersion, bodies);
    return bodies;
}

void Glass::start() {
    _projectilesRigidbody = shardBodies(_brokenVersion.get());
}

void Glass::onCollisionEnter(const platform::Collision& collision) {
    // Speed 1 exactly does not break the pane, and a broken one ignores further contacts.
    if (!(length(collision.relativeVelocity) > 1) || _isBroken) return;
    _collision = withoutPointers(collision);
    Break(collision);
}

void Glass::Break(const platform::Collision& collision) {
    // The shards are switched on before the push, so the force meets active bodies.
    if (_brokenVersion) _brokenVersion->setActive(true);
    const Vec3 pane = object().position();
    const Vec3 hit = collision.contacts.empty() ? pane : collision.contacts[0].point;
    const platform::Object* striker =
        collision.transform ? collision.transform : collision.gameObject;
    // Without a striker the offset is zero and the push starts at the hit point. With the pane at
    // x 0, the hit at 0.1 and the striker at -2, the centre is at x -1.9, so shards near the pane
    // fly toward +x.
    const Vec3 other = striker ? striker->position() : pane;
    if (!_projectilesRigidbody.empty()) {
        // With `_explosionForce` 3, a strike at speed 4 gives 12; a direct caller's speed of 0.5
        // counts as 1 and gives 3.
        const float force = std::max(length(collision.relativeVelocity), 1.0f) * _explosionForce;
        // The contact point moved sideways by the striker's offset from the pane, so the shards
        // fly away from the side that was struck.
        const Vec3 centre{hit.x + (other.x - pane.x), hit.y, hit.z + (other.z - pane.z)};
        for (const auto& shard : _projectilesRigidbody)
            if (shard) shard->addExplosionForce(force, centre, _explosionRadius);
    }
    if (_unbrokenVersion) _unbrokenVersion->setActive(false);
    _isBroken = true;
}

// The list is filled in start(), so it is empty before that; entries may have died since, so test
// each one before pushing it.
const std::vector<platform::Ref<platform::Rigidbody>>& Glass::Break() {
    if (_brokenVersion) _brokenVersion->setActive(true);
    if (_unbrokenVersion) _unbrokenVersion->setActive(false);
    _isBroken = true;
    return _projectilesRigidbody;
}

void Glass::describe(platform::Fields<Glass>& f) {
    f.field("_unbrokenVersion", &Glass::_unbrokenVersion)
        .means("the whole pane, switched off when it breaks")
        .field("_brokenVersion", &Glass::_brokenVersion)
        .means("the shards, switched off until it breaks")
        .field("_explosionForce", &Glass::_explosionForce)
        .means("push on the shards for each unit of the strike's speed (at least 1)")
        .field("_explosionRadius", &Glass::_explosionRadius)
        .means("reach of that push from the point struck");
}
