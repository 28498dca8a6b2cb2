/*
 * Turns the contact manifolds of a finished step, plus the touches found by the sharp sweep, into
 * enter and stay calls on components. gather() flattens the contacts into points sorted by
 * collider pair, groups them, and compares the pair keys with those of the last step to tell a new
 * touch from a continuing one. deliver() later makes the calls from these stored lists, once for
 * each gather(). Only the sorted key lists touching_ and triggersTouching_ carry meaning from one
 * step to the next.
 */
#include <algorithm>

#include "platform/physics/physics_bullet.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

// The first id fills the upper 32 bits: ids 3 and 7 give 0x0000000300000007. The cast has to come
// before the shift, or the id would be shifted out of its own 32 bits.
std::uint64_t pairKey(const ColliderEntry& low, const ColliderEntry& high) {
    return (std::uint64_t(low.id) << 32) | high.id;
}

// Gives the same key whichever collider Bullet lists first. It must agree with the key addPoint()
// makes, as both are looked up in touching_.
std::uint64_t orderedKey(const ColliderEntry& a, const ColliderEntry& b) {
    return a.id < b.id ? pairKey(a, b) : pairKey(b, a);
}

Vec3 velocityBefore(const BodyEntry* body) {
    if (!body) return Vec3::zero();
    // A kinematic body's velocity comes from its move in this very step.
    return toVec3(body->kinematic ? body->rigid->getLinearVelocity() : body->velocityBefore);
}

// Calls every enabled component of the object. Components added meanwhile wait for the next
// step; one whose object got destroyed is skipped.
template <class Call>
void callComponents(Object& object, const Call& call) {
    const auto& components = object.components();
    const std::size_t count = components.size();
    // Indexes, not iterators, and the second check against the size keep the loop in bounds when a
    // call grows or shrinks the list.
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        Component& component = *components[i];
        if (component.isActiveAndEnabled()) call(component);
    }
}

}  // namespace

void ContactReporter::gather(btDispatcher& dispatcher,
                             const btAlignedObjectArray<btPersistentManifold*>& predictive,
                             const std::vector<SweptContact>& sharp) {
    points_.clear();
    pairs_.clear();
    triggers_.clear();
    nextKeys_.clear();
    predictive_.clear();
    for (int i = 0; i < predictive.size(); ++i) predictive_.push_back(predictive[i]);
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while the bounding boxes overlap, so one without points is no
        // touch.
        if (manifold.getNumContacts() == 0) continue;
        const SimObject* a = simObjectOf(manifold.getBody0());
        const SimObject* b = simObjectOf(manifold.getBody1());
        if (!a || !b) continue;
        if (a->trigger || b->trigger) {
            addTrigger(manifold);
        } else {
            // Predictive manifolds sit in the dispatcher's list too and are told apart by address.
            const bool swept =
                std::find(predictive_.begin(), predictive_.end(), &manifold) != predictive_.end();
            addSolid(manifold, swept);
        }
    }
    for (const SweptContact& contact : sharp) addSwept(contact);

    // The order breaks ties because std::sort is not stable; a pair's points stay in the order
    // they were found.
    std::sort(points_.begin(), points_.end(), [](const Point& p, const Point& q) {
        return p.key != q.key ? p.key < q.key : p.order < q.order;
    });
    // Each change of key opens a new pair: keys 5, 5, 9 give one pair with first 0 and count 2,
    // and one with first 2 and count 1.
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (i == 0 || points_[i].key != points_[i - 1].key) {
            const bool entered =
                !std::binary_search(touching_.begin(), touching_.end(), points_[i].key);
            pairs_.push_back({i, 0, entered});
            nextKeys_.push_back(points_[i].key);
        }
        ++pairs_.back().count;
    }
    // The dormant pairs from addSolid() are already in this list, out of order and once per point,
    // so it needs sorting and thinning before a binary search can use it.
    std::sort(nextKeys_.begin(), nextKeys_.end());
    nextKeys_.erase(std::unique(nextKeys_.begin(), nextKeys_.end()), nextKeys_.end());
    touching_.swap(nextKeys_);

    std::sort(triggers_.begin(), triggers_.end(),
              [](const TriggerPair& p, const TriggerPair& q) { return p.key < q.key; });
    triggers_.erase(std::unique(triggers_.begin(), triggers_.end(),
                                [](const auto& p, const auto& q) { return p.key == q.key; }),
                    triggers_.end());
    // After the swap this holds the previous step's keys, so it is emptied before it serves the
    // triggers.
    nextKeys_.clear();
    // The keys are taken before continuing overlaps are erased. Taken afterwards, a lasting
    // overlap would be forgotten in its second step and enter again in its third.
    for (const TriggerPair& t : triggers_) nextKeys_.push_back(t.key);
    std::erase_if(triggers_, [this](const TriggerPair& t) {
        return std::binary_search(triggersTouching_.begin(), triggersTouching_.end(), t.key);
    });
    triggersTouching_.swap(nextKeys_);
    pending_ = true;
}

void ContactReporter::addSolid(const btPersistentManifold& manifold, bool swept) {
    SimObject* a = simObjectOf(manifold.getBody0());
    SimObject* b = simObjectOf(manifold.getBody1());
    // Pairs at rest keep touching without calls, as the engine does not update them.
    const bool dormant = !manifold.getBody0()->isActive() && !manifold.getBody1()->isActive();
    for (int k = 0; k < manifold.getNumContacts(); ++k) {
        const btManifoldPoint& p = manifold.getContactPoint(k);
        // Bullet also keeps points that are slightly apart; from kContactOffset on they do not
        // count. Predictive points pass at any distance.
        if (!swept && p.getDistance() >= kContactOffset) continue;
        const ColliderEntry* ca = colliderAt(a, p.m_index0);
        const ColliderEntry* cb = colliderAt(b, p.m_index1);
        if (!ca || !cb) continue;
        if (dormant) {
            // Only the key is kept, with no point: no call is made, yet the pair stays in
            // touching_, so it goes on with a stay, not an enter, once it wakes.
            nextKeys_.push_back(orderedKey(*ca, *cb));
            continue;
        }
        const btVector3& normal = p.m_normalWorldOnB;  // toward body 0
        // A swept point sits at the centre of the sphere that was swept.
        const btVector3 position =
            swept ? p.getPositionWorldOnB() -
                        normal * static_cast<const btRigidBody*>(manifold.getBody0())
                                     ->getCcdSweptSphereRadius()
                  : (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
        // The normal part and both friction parts add up to the whole impulse on body 0, which is
        // `a` for addPoint().
        const btVector3 impulse = normal * p.m_appliedImpulse +
                                  p.m_lateralFrictionDir1 * p.m_appliedImpulseLateral1 +
                                  p.m_lateralFrictionDir2 * p.m_appliedImpulseLateral2;
        addPoint(*ca, *cb, toVec3(position), toVec3(normal), p.getDistance(), toVec3(impulse));
    }
}

// Has to run before gather() swaps touching_, as `known` asks about the last step.
void ContactReporter::addSwept(const SweptContact& c) {
    // A ball that only stays close keeps a touch going; it never starts one.
    const bool known =
        std::binary_search(touching_.begin(), touching_.end(), orderedKey(*c.ball, *c.box));
    if (c.met || known) addPoint(*c.ball, *c.box, c.point, c.normal, c.separation, c.impulse);
}

void ContactReporter::addPoint(const ColliderEntry& a, const ColliderEntry& b, Vec3 position,
                               Vec3 normal, float separation, Vec3 impulse) {
    // Sides are stored by id, so normal and impulse may have to flip: with a.id 9 and b.id 4,
    // collider 4 becomes sides[0] and a normal of (0, 1, 0) becomes (0, -1, 0).
    const bool swap = b.id < a.id;
    const ColliderEntry& low = swap ? b : a;
    const ColliderEntry& high = swap ? a : b;
    const float sign = swap ? -1.0f : 1.0f;
    Point& point = points_.emplace_back();
    point.key = pairKey(low, high);
    point.order = std::uint32_t(points_.size());
    for (int s = 0; s < 2; ++s) {
        const ColliderEntry& c = s == 0 ? low : high;
        // The velocity is copied now, so components that change a body during the calls do not
        // alter what later calls report.
        point.sides[s] = {c.component, c.body ? c.body->component : nullptr,
                          velocityBefore(c.body)};
    }
    point.contact = {position, normal * sign, separation, low.component, high.component};
    point.impulse = impulse * sign;
}

void ContactReporter::addTrigger(const btPersistentManifold& manifold) {
    for (int k = 0; k < manifold.getNumContacts(); ++k) {
        const btManifoldPoint& p = manifold.getContactPoint(k);
        // One point that touches or penetrates is enough; the pair is recorded once and the rest
        // is skipped. Solids' kContactOffset margin does not apply here.
        if (p.getDistance() > 0) continue;
        const ColliderEntry* ca = colliderAt(simObjectOf(manifold.getBody0()), p.m_index0);
        const ColliderEntry* cb = colliderAt(simObjectOf(manifold.getBody1()), p.m_index1);
        if (!ca || !cb) return;
        const ColliderEntry& trigger = ca->trigger ? *ca : *cb;
        const ColliderEntry& other = ca->trigger ? *cb : *ca;
        auto side = [](const ColliderEntry& c) {
            return Side{c.component, c.body ? c.body->component : nullptr, Vec3::zero()};
        };
        // The trigger's id comes first in the key even when it is the higher one. These keys are
        // compared only with each other, never with those in touching_.
        triggers_.push_back({pairKey(trigger, other), side(trigger), side(other)});
        return;
    }
}

void ContactReporter::deliver() {
    if (!pending_) return;
    // Cleared before the calls, so a nested deliver() returns at once.
    pending_ = false;
    for (const Pair& pair : pairs_)
        if (pair.entered) deliverPair(pair, true);
    for (const Pair& pair : pairs_)
        if (!pair.entered) deliverPair(pair, false);
    for (const TriggerPair& pair : triggers_) deliverTrigger(pair);
}

void ContactReporter::sendTo(const Side& side, const std::function<void(Component&)>& call) {
    Object& object = side.collider->object();
    callComponents(object, call);
    // A collider on a child object reaches the child's components first, then the body's. The
    // comparison avoids calling the same object twice.
    if (side.body && &side.body->object() != &object) callComponents(side.body->object(), call);
}

void ContactReporter::deliverPair(const Pair& pair, bool enter) {
    const Point* points = &points_[pair.first];
    Vec3 impulse;
    for (std::size_t i = 0; i < pair.count; ++i) impulse += points[i].impulse;
    for (int s = 0; s < 2; ++s) {
        // The first point's sides stand for the whole pair, as equal keys mean the same two
        // colliders.
        const Side& self = points->sides[s];
        const Side& other = points->sides[1 - s];
        const float sign = s == 0 ? 1.0f : -1.0f;
        // One Collision is refilled for each side and pair, so its contents hold only during the
        // call.
        Collision& c = collision_;
        c.gameObject = &other.collider->object();
        c.transform = other.body ? &other.body->object() : c.gameObject;
        c.collider = other.collider;
        c.rigidbody = other.body;
        c.relativeVelocity = self.velocity - other.velocity;
        c.impulse = impulse * sign;
        c.contacts.clear();
        for (std::size_t i = 0; i < pair.count; ++i) {
            // Works on a copy, because the stored contact is seen from sides[0] and the second
            // side still needs it unchanged.
            ContactPoint contact = points[i].contact;
            contact.normal = contact.normal * sign;
            contact.thisCollider = self.collider;
            contact.otherCollider = other.collider;
            c.contacts.push_back(contact);
        }
        sendTo(self, [&c, enter](Component& component) {
            if (enter)
                component.onCollisionEnter(c);
            else
                component.onCollisionStay(c);
        });
    }
}

// gather() has left only the newly overlapping pairs, so there is no stay case. Each side is
// handed the other's collider.
void ContactReporter::deliverTrigger(const TriggerPair& pair) {
    sendTo(pair.trigger, [&pair](Component& c) { c.onTriggerEnter(*pair.other.collider); });
    sendTo(pair.other, [&pair](Component& c) { c.onTriggerEnter(*pair.trigger.collider); });
}

}  // namespace platform
