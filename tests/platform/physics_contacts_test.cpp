/*
 * Runs small scenes step by step and checks which contact and trigger calls components receive and
 * what those calls carry. The fixture owns a world with a physics module and no gravity, and its
 * helpers place static walls and moving balls. A recording component is attached before stepping,
 * the world is advanced by whole fixed steps, and the recorded calls are read afterwards. The
 * scenes cover impacts, resting contact, child colliders, kinematic pairs, triggers, and objects
 * changed or destroyed around the calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../case_named.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// Keeps a copy of every contact call it gets.
class ContactLog : public Component {
public:
    // The collision is stored by value, so a test can read it after the callback's reference is
    // gone. The step is this component's own count, so two logs compare only when both were
    // attached before the same first step.
    struct Call {
        bool enter;
        int step;
        Collision collision;
    };
    void onCollisionEnter(const Collision& c) override { calls.push_back({true, step, c}); }
    void onCollisionStay(const Collision& c) override { calls.push_back({false, step, c}); }
    void onTriggerEnter(Collider& other) override { triggers.push_back(&other); }
    // The resting test expects step 100 on the last call after 100 steps, so it relies on this
    // running before the contact calls of the same step.
    void fixedUpdate() override { ++step; }

    // Points into the vector, so the result holds only until another call is recorded. It is null
    // when no enter call came, which is why the impact test asserts on it before reading through
    // it.
    const Call* firstEnter() const {
        for (const Call& c : calls)
            if (c.enter) return &c;
        return nullptr;
    }
    int enters() const {
        int n = 0;
        // The flag adds 1 for an enter and 0 for a stay.
        for (const Call& c : calls) n += c.enter;
        return n;
    }

    std::vector<Call> calls;
    std::vector<Collider*> triggers;
    int step = 0;
};

class PhysicsContacts : public ::testing::Test {
protected:
    // Without gravity a ball keeps the velocity it was given until it touches something, so
    // arrival times can be worked out by hand. A test that needs weight sets gravity again itself.
    PhysicsContacts() { physics.setGravity(Vec3::zero()); }

    // Has no Rigidbody, so it is static. The size is the full width: a wall at x = 2.1 that is 0.2
    // thick has its near face at x = 2.0, and a ball of radius 0.5 touches it with its centre at
    // 1.5.
    Object& wall(Vec3 position, Vec3 size) {
        Object& o = world.createObject("Wall");
        o.setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    Rigidbody& ball(Vec3 position, Vec3 velocity, float radius = 0.5f) {
        Object& o = world.createObject("Ball");
        o.setPosition(position);
        o.addComponent<SphereCollider>().setRadius(radius);
        auto& body = o.addComponent<Rigidbody>();
        body.setVelocity(velocity);
        return body;
    }
    // Each frame lasts exactly one fixed step, so n frames are meant to give n steps and the tests
    // can count in steps.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(world.time().fixedDeltaTime);
    }

    World world;
    // Must be declared after the world, because members are initialised in order and this one is
    // built from it. The world takes ownership of the module; this is only a reference.
    PhysicsWorld& physics = world.addModule(std::make_unique<PhysicsWorld>(world));
};

struct ImpactCase {
    std::string name;
    Vec3 velocity;       // of the ball, starting left of a wall whose face looks at -x
    // Zero is the marker for "use the wall", so a second ball at rest can't be described by a
    // case.
    Vec3 otherVelocity;  // a second ball instead of the wall, unless zero
    CollisionDetection detection;
    Vec3 expectedNormal;  // as the moving ball receives it
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
// its raw bytes.
void PrintTo(const ImpactCase& c, std::ostream* os) { *os << c.name; }

class PhysicsImpacts : public PhysicsContacts, public ::testing::WithParamInterface<ImpactCase> {};

// Checks the two records of one impact against the case and then against each other: normal,
// relative velocity and impulse must be equal and opposite on the two sides.
TEST_P(PhysicsImpacts, NormalPointsAtTheReceiverAndRelativeVelocityIsTakenBeforeTheStep) {
    const ImpactCase& c = GetParam();
    Rigidbody& mover = ball({0, 0, 0}, c.velocity);
    mover.setCollisionDetection(c.detection);
    auto& moverLog = mover.object().addComponent<ContactLog>();
    Object* other;
    if (c.otherVelocity == Vec3::zero()) {
        other = &wall({2.1f, 0, 0}, {0.2f, 6, 6});
    } else {
        // The centres start 3 apart and touch at 1, so at a closing speed of 10 the balls meet
        // after 0.2 s, well within the 60 steps.
        other = &ball({3, 0, 0}, c.otherVelocity).object();
    }
    auto& otherLog = other->addComponent<ContactLog>();

    steps(60);

    const ContactLog::Call* hit = moverLog.firstEnter();
    ASSERT_NE(hit, nullptr);
    const Collision& seen = hit->collision;
    ASSERT_FALSE(seen.contacts.empty());
    EXPECT_LT(length(seen.contacts[0].normal - c.expectedNormal), 0.05f);
    // The receiver's velocity minus the other's, as they were on arrival: 10 along x for
    // BallOnBall, from 5 - (-5). A value taken after the bounce would be far outside the
    // tolerance.
    EXPECT_LT(length(seen.relativeVelocity - (c.velocity - c.otherVelocity)), 1e-3f);
    EXPECT_GT(dot(seen.impulse, c.expectedNormal), 0) << "the push on the mover points away";
    EXPECT_EQ(seen.gameObject, other);
    EXPECT_EQ(seen.contacts[0].thisCollider, mover.object().getComponent<Collider>());

    const ContactLog::Call* back = otherLog.firstEnter();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->step, hit->step) << "both sides hear of it in the same step";
    EXPECT_LT(length(back->collision.contacts[0].normal + c.expectedNormal), 0.05f);
    EXPECT_LT(length(back->collision.relativeVelocity + seen.relativeVelocity), 1e-3f);
    EXPECT_LT(length(back->collision.impulse + seen.impulse), 1e-3f);
    EXPECT_EQ(back->collision.rigidbody, &mover);
    // Null on both sides in the wall cases, and the second ball's body in the BallOnBall case.
    EXPECT_EQ(seen.rigidbody, other->getComponent<Rigidbody>());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsImpacts,
    ::testing::Values(
        ImpactCase{"HeadOn", {10, 0, 0}, {}, CollisionDetection::Discrete, {-1, 0, 0}},
        ImpactCase{"HeadOnFastSwept", {40, 0, 0}, {}, CollisionDetection::Continuous, {-1, 0, 0}},
        ImpactCase{"Glancing", {8, 0, 6}, {}, CollisionDetection::Discrete, {-1, 0, 0}},
        ImpactCase{"GlancingSwept", {16, 0, 12}, {}, CollisionDetection::Continuous, {-1, 0, 0}},
        ImpactCase{"BallOnBall", {5, 0, 0}, {-5, 0, 0}, CollisionDetection::Discrete, {-1, 0, 0}}),
    rebound_test::CaseNamed());

TEST_F(PhysicsContacts, RestingContactEntersOnceThenStaysWithAnUpwardNormal) {
    physics.setGravity({0, -9.81f, 0});
    // The top of the floor is at y = 0. The unit box starts with its underside at 0.1, so it drops
    // a little before it rests, and the single enter call comes from that landing.
    wall({0, -0.5f, 0}, {10, 1, 10});
    Object& box = world.createObject("Box");
    box.setPosition({0, 0.6f, 0});
    box.addComponent<BoxCollider>();
    box.addComponent<Rigidbody>().setMass(2);
    auto& log = box.addComponent<ContactLog>();

    steps(100);

    // Asserted, not just expected: it also guarantees that the list has a last element to read.
    ASSERT_EQ(log.enters(), 1);
    const ContactLog::Call& last = log.calls.back();
    EXPECT_FALSE(last.enter);
    EXPECT_EQ(last.step, 100) << "a stay call every step";
    EXPECT_LT(length(last.collision.contacts[0].normal - Vec3::up()), 1e-3f);
    EXPECT_LT(length(last.collision.relativeVelocity), 0.5f);
    // Resting: the floor carries the weight, m g dt per step.
    EXPECT_NEAR(last.collision.impulse.y, 2 * 9.81f * 0.02f, 0.1f);
    EXPECT_GE(last.collision.contacts.size(), 3u) << "a face rests on several points";
}

TEST_F(PhysicsContacts, CallsReachTheColliderObjectAndTheBodyObjectOnce) {
    wall({2.1f, 0, 0}, {0.2f, 6, 6});
    Object& root = world.createObject("Root");
    // The collider is on the child and the body on the root, so the two logs show that each of the
    // two objects gets its own call.
    Object& child = world.createObject("Child", &root);
    child.addComponent<SphereCollider>().setRadius(0.5f);
    auto& body = root.addComponent<Rigidbody>();
    body.setVelocity({10, 0, 0});
    auto& rootLog = root.addComponent<ContactLog>();
    auto& childLog = child.addComponent<ContactLog>();

    steps(30);

    EXPECT_EQ(rootLog.enters(), 1);
    EXPECT_EQ(childLog.enters(), 1);
    const Collision& c = rootLog.firstEnter()->collision;
    // Even in the root's copy the collider is the child's, since that is the shape that touched.
    EXPECT_EQ(c.contacts[0].thisCollider, child.getComponent<Collider>());
    EXPECT_EQ(c.rigidbody, nullptr) << "the wall has no body";
    EXPECT_EQ(c.transform, c.gameObject);
}

TEST_F(PhysicsContacts, StaticAndKinematicPairsGetNoCalls) {
    Object& kinematic = world.createObject("Mover");
    kinematic.addComponent<BoxCollider>();
    kinematic.addComponent<Rigidbody>().setIsKinematic(true);
    auto& log = kinematic.addComponent<ContactLog>();
    // The wall spans x = 0.1 to 1.1 and the kinematic box reaches 0.5, so they overlap by 0.4 from
    // the start. The loop below pushes the box up to 0.4 deeper, which covers a moving pair as
    // well as a still one.
    wall({0.6f, 0, 0}, {1, 1, 1});

    steps(5);
    for (int i = 0; i < 5; ++i) {
        kinematic.setPosition({0.1f * i, 0, 0});
        steps(1);
    }
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(PhysicsContacts, TriggersStopNothingAndReportOnlyTheirFirstOverlap) {
    Object& gate = wall({2, 0, 0}, {0.2f, 6, 6});
    gate.getComponent<Collider>()->setIsTrigger(true);
    auto& gateLog = gate.addComponent<ContactLog>();
    Rigidbody& mover = ball({0, 0, 0}, {10, 0, 0});
    auto& moverLog = mover.object().addComponent<ContactLog>();

    steps(30);

    EXPECT_TRUE(moverLog.calls.empty());
    EXPECT_TRUE(gateLog.calls.empty());
    // The ball overlaps the gate while its centre is between 1.4 and 2.6, about six steps at 0.2
    // each, yet only one call may arrive.
    ASSERT_EQ(moverLog.triggers.size(), 1u);
    EXPECT_EQ(moverLog.triggers[0], gate.getComponent<Collider>());
    ASSERT_EQ(gateLog.triggers.size(), 1u);
    EXPECT_EQ(gateLog.triggers[0], mover.object().getComponent<Collider>());
    EXPECT_GT(mover.object().position().x, 4) << "passed straight through";
    EXPECT_LT(length(mover.velocity() - Vec3{10, 0, 0}), 1e-4f);
}

TEST_F(PhysicsContacts, AColliderTurnedIntoATriggerStopsStopping) {
    Object& button = wall({2, 0, 0}, {0.2f, 6, 6});
    Rigidbody& mover = ball({0, 0, 0}, {10, 0, 0});
    steps(30);
    ASSERT_LT(mover.object().position().x, 2) << "stopped by the solid button";

    button.getComponent<Collider>()->setIsTrigger(true);
    // The solid button took the ball's speed, so it has to be given again before the second run.
    mover.setVelocity({10, 0, 0});
    steps(30);
    EXPECT_GT(mover.object().position().x, 3);
}

// Disables the other side's collider and adds a component while its calls run.
class Meddler : public Component {
public:
    void onCollisionEnter(const Collision& c) override {
        ++calls;
        // The contact's other side may not have had its call yet, so this checks that a collider
        // disabled halfway still gets it.
        c.collider->setEnabled(false);
        // Adds to the object's components while one of them is being called, which would upset a
        // loop that can't stand its list growing.
        object().addComponent<ContactLog>();
    }
    int calls = 0;
};

TEST_F(PhysicsContacts, ChangesMadeDuringTheCallsDoNotBreakThem) {
    Object& w = wall({2.1f, 0, 0}, {0.2f, 6, 6});
    auto& wallLog = w.addComponent<ContactLog>();
    Rigidbody& mover = ball({0, 0, 0}, {10, 0, 0});
    auto& meddler = mover.object().addComponent<Meddler>();

    steps(30);

    EXPECT_EQ(meddler.calls, 1);
    EXPECT_EQ(wallLog.enters(), 1) << "the wall still hears of the contact it was in";
    mover.setVelocity({10, 0, 0});
    steps(30);
    EXPECT_GT(mover.object().position().x, 3) << "the disabled wall stops nothing afterwards";
}

// Counts its calls into a counter that outlives it.
class CallCounter : public Component {
public:
    void onCollisionEnter(const Collision&) override { ++*count; }
    void onCollisionStay(const Collision&) override { ++*count; }
    // Must be set before the first contact, since both calls write through it. The count is kept
    // outside because the component is destroyed along with its wall.
    int* count = nullptr;
};

TEST_F(PhysicsContacts, ObjectsMarkedForDestructionGetNoCalls) {
    Object& w = wall({2.1f, 0, 0}, {0.2f, 6, 6});
    int calls = 0;
    w.addComponent<CallCounter>().count = &calls;
    Rigidbody& mover = ball({0, 0, 0}, {10, 0, 0});
    // Five steps of 0.2 bring the ball to x = 1.0, still short of touching at 1.5, so no call can
    // have come before the wall is marked.
    steps(5);
    world.destroy(w);
    // The wall goes at the end of this frame, so this frame's steps must skip it.
    world.frame(0.3f);
    EXPECT_LT(mover.object().position().x, 1.6f) << "it still stood in the way";
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace platform
