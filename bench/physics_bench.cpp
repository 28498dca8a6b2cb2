// Each case builds the same bodies twice: through platform/physics (contact reporting included)
// and as a bare Bullet world, so the pair shows what the platform layer costs.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace {

using namespace platform;

constexpr float kStep = 0.02f;
constexpr float kSpeed = 20;
constexpr float kBallRadius = 0.3f;
constexpr int kRagdolls = 10;
constexpr int kDebris = 60;
constexpr int kStepsPerDrop = 100;  // the ragdoll scene starts over before things fall asleep

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// --- the scenes, shared by both builds

struct Box {
    Vec3 centre, half;
};

// A closed ring of 40 wall segments, 10 a side, around a 16 x 16 floor area.
std::vector<Box> arenaWalls() {
    std::vector<Box> walls;
    constexpr float kInside = 8, kThick = 0.2f;
    constexpr int kPerSide = 10;
    // The segments also cover the corners: (16 + 0.4) / 10 = 1.64 each, so a side runs from -8.2
    // to 8.2.
    const float segment = (2 * kInside + 2 * kThick) / kPerSide;
    for (int i = 0; i < kPerSide; ++i) {
        // Centre of segment i along its side: -7.38 for i = 0 and 7.38 for i = 9. Across, the
        // centre lies at 8.1, which puts the inner face at exactly 8.
        const float along = -kInside - kThick + segment * (i + 0.5f);
        const float across = kInside + kThick / 2;
        walls.push_back({{along, 0, across}, {segment / 2, 1, kThick / 2}});
        walls.push_back({{along, 0, -across}, {segment / 2, 1, kThick / 2}});
        walls.push_back({{across, 0, along}, {kThick / 2, 1, segment / 2}});
        walls.push_back({{-across, 0, along}, {kThick / 2, 1, segment / 2}});
    }
    return walls;
}

const Vec3 kBallStart{0.5f, 0, -0.3f};
const Vec3 kBallDirection = normalize({0.92f, 0, 0.39f});

enum class Shape { Box, Sphere, CapsuleX, CapsuleY };

// One body of a ragdoll. The parent is an index into skeleton(), -1 for the root, and must be
// lower than the bone's own index, because both builds look the parent up among the bones already
// made.
struct Bone {
    int parent;
    Vec3 offset;  // from the parent bone
    Shape shape;
    Vec3 size;    // box: half extents; sphere: radius in x; capsule: radius, full height
    Vec3 anchor;  // the joint with the parent, in this bone's frame
    Vec3 axis;    // the twist axis
};

// Eleven bones, so ten ragdolls and the debris make 170 moving bodies. An anchor lies between a
// bone and its parent: bone 4 sits 0.3 to the -x side of bone 3, and its anchor at +0.15 is the
// midpoint of the two.
const std::vector<Bone>& skeleton() {
    static const std::vector<Bone> bones = {
        {-1, {0, 0, 0}, Shape::Box, {0.15f, 0.1f, 0.1f}, {}, {}},
        {0, {0, 0.3f, 0}, Shape::Box, {0.15f, 0.15f, 0.1f}, {0, -0.15f, 0}, {0, 1, 0}},
        {1, {0, 0.3f, 0}, Shape::Sphere, {0.12f, 0, 0}, {0, -0.15f, 0}, {0, 1, 0}},
        {1, {-0.3f, 0.1f, 0}, Shape::CapsuleX, {0.05f, 0.3f, 0}, {0.15f, 0, 0}, {1, 0, 0}},
        {3, {-0.3f, 0, 0}, Shape::CapsuleX, {0.05f, 0.3f, 0}, {0.15f, 0, 0}, {1, 0, 0}},
        {1, {0.3f, 0.1f, 0}, Shape::CapsuleX, {0.05f, 0.3f, 0}, {-0.15f, 0, 0}, {1, 0, 0}},
        {5, {0.3f, 0, 0}, Shape::CapsuleX, {0.05f, 0.3f, 0}, {-0.15f, 0, 0}, {1, 0, 0}},
        {0, {-0.1f, -0.3f, 0}, Shape::CapsuleY, {0.06f, 0.4f, 0}, {0, 0.2f, 0}, {0, 1, 0}},
        {7, {0, -0.4f, 0}, Shape::CapsuleY, {0.06f, 0.4f, 0}, {0, 0.2f, 0}, {0, 1, 0}},
        {0, {0.1f, -0.3f, 0}, Shape::CapsuleY, {0.06f, 0.4f, 0}, {0, 0.2f, 0}, {0, 1, 0}},
        {9, {0, -0.4f, 0}, Shape::CapsuleY, {0.06f, 0.4f, 0}, {0, 0.2f, 0}, {0, 1, 0}},
    };
    return bones;
}

// Degrees, as the platform's joint takes them; the bare build converts them to radians.
constexpr float kSwing = 45, kTwist = 30;
const Vec3 kSwingAxis{0, 0, 1};

// Rows of five, each ragdoll 0.2 higher than the one before, so they don't all land in the same
// step. Ragdoll 7 starts at x = 2 * 1.5 - 3 = 0, y = 2.9, z = 0.75.
Vec3 pelvisStart(int ragdoll) {
    return {(ragdoll % 5) * 1.5f - 3, 1.5f + 0.2f * ragdoll, (ragdoll / 5) * 1.5f - 0.75f};
}

// Layers of 30, six along x and five along z, by integer division. Piece 37 is in the second
// layer: x = 1 * 0.8 - 2 = -1.2, y = 4.2, z = 1 * 0.8 - 1.6 = -0.8.
Vec3 debrisStart(int i) {
    return {(i % 6) * 0.8f - 2, 3 + (i / 30) * 1.2f, ((i / 6) % 5) * 0.8f - 1.6f};
}

constexpr float kDebrisHalf = 0.15f;
// The top face lies at y = 0.
const Box kFloor{{0, -0.5f, 0}, {20, 0.5f, 20}};

// --- through platform/physics

// Bounces the ball off every wall it starts to touch, as the game's shield does.
class Ricochet : public Component {
public:
    // Reflects only a velocity that points into the wall, so a ball already on its way out isn't
    // turned back. The result is scaled to kSpeed, so a bounce costs no speed.
    void onCollisionEnter(const Collision& c) override {
        const Vec3 n = c.contacts.front().normal;
        if (dot(c.relativeVelocity, n) < 0)
            object().getComponent<Rigidbody>()->setVelocity(
                normalize(reflect(c.relativeVelocity, n)) * kSpeed);
    }
};

// Without a Rigidbody the box stays put as static geometry. Box holds half extents and the
// collider takes full sizes, hence the doubling.
void staticBox(World& world, const Box& b) {
    Object& o = world.createObject("Wall");
    o.setPosition(b.centre);
    o.addComponent<BoxCollider>().setSize(b.half * 2);
}

// Calls the physics module directly instead of running world frames, so the timing holds just the
// step and the contact reports. The ball's setup has to match bareArena's for the pair to be
// comparable.
void platformArena(benchmark::State& state) {
    World world;
    auto& physics = world.addModule(std::make_unique<PhysicsWorld>(world));
    for (const Box& wall : arenaWalls()) staticBox(world, wall);
    Object& ball = world.createObject("Ball");
    ball.setPosition(kBallStart);
    ball.addComponent<SphereCollider>().setRadius(kBallRadius);
    auto& body = ball.addComponent<Rigidbody>();
    body.setUseGravity(false);
    // At speed 20 the ball covers 20 * 0.02 = 0.4 in a step, twice the thickness of a wall, so
    // discrete checks alone could miss a hit.
    body.setCollisionDetection(CollisionDetection::Continuous);
    body.setConstraints(Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
    body.setVelocity(kBallDirection * kSpeed);
    ball.addComponent<Ricochet>();
    for (auto _ : state) {
        // Whatever speed the last step's contacts took away is restored here, which keeps the load
        // the same from step to step.
        body.setVelocity(normalize(body.velocity()) * kSpeed);
        physics.simulate(kStep);
        physics.reportContacts();
    }
}
BENCHMARK(platformArena)->Name("physics/arena_step")->Unit(benchmark::kMicrosecond);

// Turns the bone's size into the collider's terms: half extents are doubled for a box, while a
// capsule's height is passed as it is, end caps included. Direction 0 is the x axis and 1 the y
// axis.
Collider& boneCollider(Object& o, const Bone& bone) {
    switch (bone.shape) {
        case Shape::Box: {
            auto& c = o.addComponent<BoxCollider>();
            c.setSize(bone.size * 2);
            return c;
        }
        case Shape::Sphere: {
            auto& c = o.addComponent<SphereCollider>();
            c.setRadius(bone.size.x);
            return c;
        }
        default: {
            auto& c = o.addComponent<CapsuleCollider>();
            c.setRadius(bone.size.x);
            c.setHeight(bone.size.y);
            c.setDirection(bone.shape == Shape::CapsuleX ? 0 : 1);
            return c;
        }
    }
}

// Where a body goes back to at each restart. The position is in world space, although bones are
// children of other bones.
struct Start {
    Object* object;
    Vec3 position;
};

void platformRagdolls(benchmark::State& state) {
    World world;
    auto& physics = world.addModule(std::make_unique<PhysicsWorld>(world));
    staticBox(world, kFloor);
    std::vector<Start> starts;
    for (int r = 0; r < kRagdolls; ++r) {
        std::vector<Object*> objects;
        for (const Bone& bone : skeleton()) {
            Object* parent = bone.parent < 0 ? nullptr : objects[bone.parent];
            Object& o = world.createObject("Bone", parent);
            // The root has no parent object, so its local position is its world position.
            o.setLocalPosition(parent ? bone.offset : pelvisStart(r));
            boneCollider(o, bone);
            auto& body = o.addComponent<Rigidbody>();
            // The root hangs from nothing and gets no joint, which is why its anchor and axis are
            // left empty in the skeleton.
            if (parent) {
                auto& joint = o.addComponent<CharacterJoint>();
                joint.setConnectedBody(parent->getComponent<Rigidbody>());
                joint.setAnchor(bone.anchor);
                joint.setAxis(bone.axis);
                joint.setSwingAxis(kSwingAxis);
                joint.setTwistLimits(-kTwist, kTwist);
                joint.setSwingLimits(kSwing, kSwing);
            }
            (void)body;
            objects.push_back(&o);
            starts.push_back({&o, o.position()});
        }
    }
    for (int i = 0; i < kDebris; ++i) {
        Object& o = world.createObject("Debris");
        o.setPosition(debrisStart(i));
        o.addComponent<BoxCollider>().setSize(Vec3::one() * (2 * kDebrisHalf));
        o.addComponent<Rigidbody>();
        starts.push_back({&o, o.position()});
    }
    int step = 0;
    for (auto _ : state) {
        // The counter goes up before the test, so the first drop lasts 99 steps and each later one
        // 100, or 2 s of simulated time.
        if (++step % kStepsPerDrop == 0) {
            state.PauseTiming();
            // Parents come before their children in the list, so a child's world position is set
            // after its parent has moved and isn't shifted again. Velocities are cleared too, or
            // the bodies would start the new drop with the old one's motion.
            for (const Start& s : starts) {
                s.object->setPositionAndRotation(s.position, Quat::identity());
                auto* body = s.object->getComponent<Rigidbody>();
                body->setVelocity(Vec3::zero());
                body->setAngularVelocity(Vec3::zero());
            }
            // Done while the clock is stopped, so the cost of moving 170 objects isn't charged to
            // the next step.
            physics.syncTransforms();
            state.ResumeTiming();
        }
        physics.simulate(kStep);
        physics.reportContacts();
    }
}
BENCHMARK(platformRagdolls)->Name("physics/ragdoll_step")->Unit(benchmark::kMillisecond);

// --- bare Bullet

class BareWorld {
public:
    BareWorld()
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);  // as the platform does
    }
    // Members are destroyed in reverse order, so constraints and bodies go before the world that
    // points at them and must be detached first. Constraints leave before the bodies they join.
    // Counting down keeps the indices valid while the lists shrink.
    ~BareWorld() {
        for (int i = world_.getNumConstraints() - 1; i >= 0; --i)
            world_.removeConstraint(world_.getConstraint(i));
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
            world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
    }

    // Takes over the shape and keeps the body, which holds only a raw pointer to it. A mass of 0
    // makes the body static, with zero inertia. The returned reference survives later calls: when
    // the vector grows, the owning pointers move but the bodies don't.
    btRigidBody& add(std::unique_ptr<btCollisionShape> shape, float mass, Vec3 position) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(bt(position));
        info.m_friction = 0.6f;
        // Bullet scales the spin by (1 - damping)^dt each step. With this value that is e^(-0.05 *
        // dt), a steady decay rate of 0.05 per second; the damping itself comes to about 0.049.
        info.m_angularDamping = 1 - std::exp(-0.05f);
        auto body = std::make_unique<btRigidBody>(info);
        world_.addRigidBody(body.get());
        shapes_.push_back(std::move(shape));
        bodies_.push_back(std::move(body));
        return *bodies_.back();
    }
    // Both bodies must already stand in their starting pose, because the parent's joint frame is
    // worked out from their current transforms.
    void join(btRigidBody& parent, btRigidBody& child, const Bone& bone) {
        // Bullet's cone twist joint twists about the x axis of its frame, so the bone's axis
        // becomes x and the swing axis z. For axis (0, 1, 0), y = z cross x = (-1, 0, 0), which
        // completes a right-handed frame.
        btVector3 x = bt(bone.axis), z = bt(kSwingAxis);
        const btVector3 y = z.cross(x);
        // The constructor reads row by row, so x, y and z end up as the columns.
        const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        const btTransform inChild(basis, bt(bone.anchor));
        // Carries the joint frame from the child through world space into the parent. Bone 1
        // stands 0.3 above bone 0 with its anchor at -0.15, so the same point is 0.15 above the
        // parent's centre.
        const btTransform inParent =
            parent.getWorldTransform().inverse() * child.getWorldTransform() * inChild;
        auto cone = std::make_unique<btConeTwistConstraint>(parent, child, inParent, inChild);
        const float d2r = kDeg2Rad;
        cone->setLimit(kSwing * d2r, kSwing * d2r, kTwist * d2r);
        // True turns off collisions between the two joined bodies. Neighbours start in contact,
        // such as bone 7, whose top at -0.1 meets the bottom face of bone 0, and would otherwise
        // push against their own joint.
        world_.addConstraint(cone.get(), true);
        constraints_.push_back(std::move(cone));
    }

    btDiscreteDynamicsWorld& world() { return world_; }
    btCollisionDispatcher& dispatcher() { return dispatcher_; }
    std::vector<std::unique_ptr<btRigidBody>>& bodies() { return bodies_; }

private:
    // Declaration order matters: the dispatcher is built from the configuration, and the world
    // from the four members above it. Shapes precede bodies and bodies precede constraints, so
    // each is destroyed after what refers to it.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
};

void bareArena(benchmark::State& state) {
    BareWorld bare;
    for (const Box& wall : arenaWalls())
        bare.add(std::make_unique<btBoxShape>(bt(wall.half)), 0, wall.centre);
    btRigidBody& ball = bare.add(std::make_unique<btSphereShape>(kBallRadius), 1, kBallStart);
    // addRigidBody has already given the ball the world's gravity, so it is cleared after add; the
    // flag keeps the world from setting it again.
    ball.setGravity(btVector3(0, 0, 0));
    ball.setFlags(ball.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Movement in x and z only and no rotation, the counterpart of the platform's freeze flags.
    ball.setLinearFactor(btVector3(1, 0, 1));
    ball.setAngularFactor(btVector3(0, 0, 0));
    // Bullet sweeps the ball only in steps that move it further than this: 0.03 against the 0.4 it
    // covers.
    ball.setCcdMotionThreshold(kBallRadius * 0.1f);
    ball.setCcdSweptSphereRadius(kBallRadius);
    ball.setLinearVelocity(bt(kBallDirection * kSpeed));
    std::set<const btCollisionObject*> touching, next;
    for (auto _ : state) {
        // Kept from before the step, because the solver changes the ball's velocity on contact and
        // the ricochet needs the incoming one.
        const btVector3 before = ball.getLinearVelocity().normalized() * kSpeed;
        ball.setLinearVelocity(before);
        // With 0 substeps Bullet advances once by exactly kStep, without accumulating or
        // interpolating time.
        bare.world().stepSimulation(kStep, 0, kStep);
        // The engine's freeze lets the height drift; the platform pins it, and so does this.
        btTransform pose = ball.getWorldTransform();
        pose.getOrigin().setY(0);
        ball.setWorldTransform(pose);
        // The same ricochet, read straight from the engine's contacts.
        next.clear();
        for (int i = 0; i < bare.dispatcher().getNumManifolds(); ++i) {
            const btPersistentManifold& m = *bare.dispatcher().getManifoldByIndexInternal(i);
            // A manifold can exist for a pair that is merely close, so one without contact points
            // doesn't count as touching.
            if (m.getNumContacts() == 0 || (m.getBody0() != &ball && m.getBody1() != &ball))
                continue;
            const btCollisionObject* wall = m.getBody0() == &ball ? m.getBody1() : m.getBody0();
            // Bullet's normal points from body B towards body A. The sign turns it from the wall
            // towards the ball, whichever of the two the ball is.
            const float sign = m.getBody0() == &ball ? 1.0f : -1.0f;
            next.insert(wall);
            const btVector3 n = m.getContactPoint(0).m_normalWorldOnB * sign;
            // Bounces only on the first step of a contact, like onCollisionEnter. For before =
            // (20, 0, 0) and n = (-1, 0, 0) the dot product is -20, and the result is (20 - 40, 0,
            // 0) = (-20, 0, 0).
            if (!touching.count(wall) && before.dot(n) < 0)
                ball.setLinearVelocity((before - 2 * before.dot(n) * n).normalized() * kSpeed);
        }
        touching.swap(next);
    }
}
BENCHMARK(bareArena)->Name("physics/arena_step_bare")->Unit(benchmark::kMicrosecond);

// Bullet's box takes half extents, as the bone stores them. Its capsule height leaves out the two
// end caps: radius 0.05 and full height 0.3 give 0.3 - 0.1 = 0.2.
std::unique_ptr<btCollisionShape> boneShape(const Bone& bone) {
    switch (bone.shape) {
        case Shape::Box:
            return std::make_unique<btBoxShape>(bt(bone.size));
        case Shape::Sphere:
            return std::make_unique<btSphereShape>(bone.size.x);
        case Shape::CapsuleX:
            return std::make_unique<btCapsuleShapeX>(bone.size.x, bone.size.y - 2 * bone.size.x);
        case Shape::CapsuleY:
            return std::make_unique<btCapsuleShape>(bone.size.x, bone.size.y - 2 * bone.size.x);
    }
    return nullptr;
}

void bareRagdolls(benchmark::State& state) {
    BareWorld bare;
    bare.add(std::make_unique<btBoxShape>(bt(kFloor.half)), 0, kFloor.centre);
    std::vector<std::pair<btRigidBody*, btTransform>> starts;
    for (int r = 0; r < kRagdolls; ++r) {
        std::vector<btRigidBody*> bones;
        std::vector<Vec3> positions;
        for (const Bone& bone : skeleton()) {
            // There is no object tree here, so world positions are summed from the parent's
            // position and the offset.
            const Vec3 p = bone.parent < 0 ? pelvisStart(r) : positions[bone.parent] + bone.offset;
            btRigidBody& body = bare.add(boneShape(bone), 1, p);
            if (bone.parent >= 0) bare.join(*bones[bone.parent], body, bone);
            bones.push_back(&body);
            positions.push_back(p);
            starts.push_back({&body, body.getWorldTransform()});
        }
    }
    for (int i = 0; i < kDebris; ++i) {
        btRigidBody& body =
            bare.add(std::make_unique<btBoxShape>(btVector3(kDebrisHalf, kDebrisHalf, kDebrisHalf)),
                     1, debrisStart(i));
        starts.push_back({&body, body.getWorldTransform()});
    }
    int step = 0;
    for (auto _ : state) {
        if (++step % kStepsPerDrop == 0) {
            state.PauseTiming();
            for (auto& [body, start] : starts) {
                body->setCenterOfMassTransform(start);
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
                // Forces the body awake; one that had fallen asleep would otherwise stay hanging
                // at its start position.
                body->activate(true);
                // Setting the transform leaves the body's broadphase box where it was, so the box
                // is brought along while the clock is stopped.
                bare.world().updateSingleAabb(body);
            }
            state.ResumeTiming();
        }
        bare.world().stepSimulation(kStep, 0, kStep);
    }
    benchmark::DoNotOptimize(vec(starts.front().first->getLinearVelocity()));
}
BENCHMARK(bareRagdolls)->Name("physics/ragdoll_step_bare")->Unit(benchmark::kMillisecond);

}  // namespace
