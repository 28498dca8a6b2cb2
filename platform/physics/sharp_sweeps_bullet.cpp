#include <algorithm>
#include <cmath>

#include "platform/physics/physics_bullet.h"
#include "platform/physics/sphere_sweep.h"

namespace platform {
namespace {

// Touches this close to the first (in units along the path) happen with it: both boxes of a
// seam between flush walls.
constexpr float kSameTouch = 1e-4f;
// Normals this close (cosine of the angle between them) are the same face.
constexpr float kSameFace = 0.999999f;
// The ball stops this far short of a touch, so that its next sweep starts clear of the box.
constexpr float kSkin = 1e-4f;

struct BoxCollector final : btBroadphaseAabbCallback {
    BoxCollector(const BodyEntry& ball, const LayerTable& layers) : ball(ball), layers(layers) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const SimObject* sim = simObjectOf(object);
        if (sim && sweptSharply(ball, *sim) && pairMayTouch(ball, *sim, layers))
            found.push_back(static_cast<const ColliderEntry*>(sim));
        return true;
    }

    const BodyEntry& ball;
    const LayerTable& layers;
    std::vector<const ColliderEntry*> found;
};

OrientedBox boxOf(const ColliderEntry& c) {
    const btTransform& pose = c.object->getWorldTransform();
    return {toVec3(pose.getOrigin()), toQuat(pose.getRotation()), c.shape.halfExtents};
}

struct Touch {
    const ColliderEntry* box;
    SphereTouch at;
};

// The touch stops the motion into the box, as the engine's contact would: the normal part
// rebounds by the combined bounciness, friction slows the part along the face.
btVector3 respond(btVector3 v, const Touch& touch, const Collider& ball) {
    const btVector3 n = toBt(touch.at.normal);
    const float into = v.dot(n);
    if (into >= 0) return v;
    const Collider& box = *touch.box->component;
    const float stop = -(1 + ball.bounciness() * box.bounciness()) * into;
    btVector3 along = v - n * into;
    const float slide = along.length();
    const float grip = ball.friction() * box.friction() * stop;
    if (slide > 0) along *= std::max(0.0f, 1 - grip / slide);
    return along + n * (into + stop);
}

// Leaves the touches that happen first, all with one normal. Boxes met together along one face
// (a seam of flush walls) touch together, and take the face's own normal even where the float
// sums find an edge of the neighbour a hair sooner; a box met at an angle (the far side of an
// inside corner) waits for the next step, so that it starts a touch of its own.
void keepFirst(std::vector<Touch>& touches, float travel) {
    if (touches.empty()) return;
    std::sort(touches.begin(), touches.end(),
              [](const Touch& a, const Touch& b) { return a.at.fraction < b.at.fraction; });
    const float together = touches.front().at.fraction + (travel > 0 ? kSameTouch / travel : 0);
    std::erase_if(touches, [&](const Touch& t) { return t.at.fraction > together; });
    const auto face = std::find_if(touches.begin(), touches.end(),
                                   [](const Touch& t) { return t.at.face; });
    const Vec3 normal = (face != touches.end() ? *face : touches.front()).at.normal;
    std::erase_if(touches, [&](const Touch& t) { return dot(t.at.normal, normal) < kSameFace; });
    for (Touch& t : touches) t.at.normal = normal;
}

}  // namespace

std::vector<const ColliderEntry*> PhysicsBackend::staticBoxesAlong(const BodyEntry& b,
                                                                   const btVector3& from,
                                                                   const btVector3& to) const {
    const btVector3 reach(b.sharpRadius + kContactOffset, b.sharpRadius + kContactOffset,
                          b.sharpRadius + kContactOffset);
    btVector3 min = from, max = from;
    min.setMin(to);
    max.setMax(to);
    BoxCollector collector(b, layers_);
    broadphase_->aabbTest(min - reach, max + reach, collector);
    return std::move(collector.found);
}

// The engine leaves a ball's touches with static boxes to this: the step's path, from where
// the ball was to where the engine moved it, swept against the boxes' sharp shapes. The ball
// stops at the first touch, so it never passes through a wall, and each touch reports the
// face (or edge, or corner) that the ball really meets.
void PhysicsBackend::sweepSharply(BodyEntry& b) {
    btRigidBody& rigid = *b.rigid;
    btTransform pose = rigid.getWorldTransform();
    const btVector3 from = b.originBefore;
    const std::vector<const ColliderEntry*> boxes = staticBoxesAlong(b, from, pose.getOrigin());
    if (boxes.empty()) return;
    const Vec3 start = toVec3(from);
    const Vec3 motion = toVec3(pose.getOrigin() - from);
    const float travel = length(motion);

    std::vector<Touch> touches;
    for (const ColliderEntry* box : boxes)
        if (const auto at = sweepSphere(boxOf(*box), start, motion, b.sharpRadius))
            touches.push_back({box, *at});
    keepFirst(touches, travel);

    const ColliderEntry& ball = *b.solids.front();
    if (!touches.empty()) {
        const float back = travel > 0 ? kSkin / travel : 0;
        pose.setOrigin(toBt(start + motion * std::max(0.0f, touches.front().at.fraction - back)));
        rigid.setWorldTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
        dynamics_->updateSingleAabb(&rigid);
        const float mass = rigid.getInvMass() > 0 ? 1 / rigid.getInvMass() : 0;
        btVector3 v = rigid.getLinearVelocity();
        for (const Touch& t : touches) {
            const btVector3 after = respond(v, t, *ball.component) * rigid.getLinearFactor();
            swept_.push_back(
                {&ball, t.box, t.at.point, t.at.normal, 0, toVec3(after - v) * mass, true});
            v = after;
        }
        rigid.setLinearVelocity(v);
        writeBack(b);
    }

    // A box that the ball stays close to keeps its touch going.
    const Vec3 end = toVec3(pose.getOrigin());
    for (const ColliderEntry* box : boxes) {
        if (std::any_of(touches.begin(), touches.end(),
                        [box](const Touch& t) { return t.box == box; }))
            continue;
        const Vec3 nearest = closestPoint(boxOf(*box), end);
        const float gap = distance(end, nearest) - b.sharpRadius;
        if (gap < kContactOffset)
            swept_.push_back(
                {&ball, box, nearest, normalize(end - nearest), gap, Vec3::zero(), false});
    }
}

}  // namespace platform
