/*
 * Checks that joints hold bodies together and stop them at their limits. The tests build bars
 * whose joint sits at one end, drive them by setting their angular velocity or by gravity, and
 * measure the resulting turn or position. Gravity is off by default so that only the joint and the
 * driven spin act. Two further tests cover when a joint takes hold: once its bodies exist, and
 * from which poses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// The signed turn of `q` about a unit axis, in degrees.
float turnAbout(Quat q, Vec3 axis) {
    // A unit quaternion holds the sine of half the angle along its axis and the cosine in w, so
    // the arctangent gives half the turn. For 45 degrees about up, y = 0.383 and w = 0.924, which
    // gives 22.5, doubled to 45. Since q and -q are the same rotation but come out 360 degrees
    // apart, compare small turns only.
    return 2 * std::atan2(dot(Vec3{q.x, q.y, q.z}, axis), q.w) * kRad2Deg;
}

class PhysicsJoints : public ::testing::Test {
protected:
    PhysicsJoints() { physics.setGravity(Vec3::zero()); }

    // A bar from the origin along +x: its joint sits at its near end.
    Rigidbody& bar(Object* parent = nullptr) {
        Object& o = world.createObject("Bar", parent);
        auto& box = o.addComponent<BoxCollider>();
        box.setSize({2, 0.2f, 0.2f});
        box.setCenter({1, 0, 0});
        return o.addComponent<Rigidbody>();
    }
    // The velocity is set again before every frame because the joint takes it away at a limit.
    // Over 100 frames, or 2 s, a spin of 3 would turn a free body by 6 radians, far past the
    // limits tested here.
    void spin(Rigidbody& body, Vec3 angularVelocity) {
        for (int i = 0; i < 100; ++i) {
            body.setAngularVelocity(angularVelocity);
            world.frame(0.02f);
        }
    }

    World world;
    PhysicsWorld& physics = world.addModule(std::make_unique<PhysicsWorld>(world));
};

TEST_F(PhysicsJoints, HingeTurnsOnlyAboutItsAxisBetweenItsLimits) {
    Rigidbody& door = bar();
    auto& hinge = door.object().addComponent<HingeJoint>();
    hinge.setAxis(Vec3::up());
    hinge.setLimits(0, 45);

    spin(door, {0, 3, 0});
    const Quat open = door.object().rotation();
    EXPECT_NEAR(turnAbout(open, Vec3::up()), 45, 3);
    EXPECT_NEAR(length(door.object().position()), 0, 0.1f) << "stays on its pivot";
    spin(door, {0, -3, 0});
    EXPECT_NEAR(turnAbout(door.object().rotation(), Vec3::up()), 0, 3);
    // Neither axis is the hinge's own, so the joint has to cancel all of this spin.
    spin(door, {3, 0, 3});
    EXPECT_NEAR(turnAbout(door.object().rotation(), Vec3::right()), 0, 1);
    EXPECT_NEAR(turnAbout(door.object().rotation(), Vec3::forward()), 0, 1);
}

TEST_F(PhysicsJoints, CharacterJointLimitsTwistAndSwing) {
    Rigidbody& upper = bar();
    upper.setIsKinematic(true);
    Object& lowerObject = world.createObject("Lower");
    // The upper bar reaches from x = 0 to 2, so the lower one starts exactly at its far end.
    lowerObject.setPosition({2, 0, 0});
    auto& box = lowerObject.addComponent<BoxCollider>();
    box.setSize({2, 0.2f, 0.2f});
    box.setCenter({1, 0, 0});
    Rigidbody& lower = lowerObject.addComponent<Rigidbody>();
    auto& joint = lowerObject.addComponent<CharacterJoint>();
    joint.setConnectedBody(&upper);
    joint.setAxis(Vec3::right());
    joint.setSwingAxis(Vec3::up());
    joint.setTwistLimits(0, 60);
    joint.setSwingLimits(30, 30);

    spin(lower, {4, 0, 0});
    EXPECT_NEAR(turnAbout(lowerObject.rotation(), Vec3::right()), 60, 4);
    spin(lower, {-4, 0, 0});
    EXPECT_NEAR(turnAbout(lowerObject.rotation(), Vec3::right()), 0, 4);
    EXPECT_NEAR(distance(lowerObject.position(), {2, 0, 0}), 0, 0.05f) << "joined at the end";

    // Switched on only now, so that the bar's weight doesn't mix swing into the twist measured
    // above.
    physics.setGravity({0, -9.81f, 0});
    lower.setAngularVelocity(Vec3::zero());
    for (int i = 0; i < 150; ++i) world.frame(0.02f);
    const Vec3 along = lowerObject.rotation() * Vec3::right();
    // The height of a unit vector is the sine of its angle to the ground: a bar hanging 30 degrees
    // down has y = -0.5.
    const float below = std::asin(-along.y) * kRad2Deg;
    EXPECT_GT(below, 20) << "it swings down";
    EXPECT_LT(below, 36) << "but no further than its swing limit";
    EXPECT_NEAR(distance(lowerObject.position(), {2, 0, 0}), 0, 0.05f);
}

TEST_F(PhysicsJoints, AJointWaitsForItsConnectedBody) {
    Rigidbody& a = bar();
    a.setIsKinematic(true);
    Object& other = world.createObject("Other");
    other.setPosition({2, 0, 0});
    auto& joint = other.addComponent<HingeJoint>();
    joint.setConnectedBody(&a);
    physics.setGravity({0, -9.81f, 0});
    // The joint goes through a frame while its own object still has no body, which is the state
    // the test is about.
    world.frame(0.02f);
    other.addComponent<SphereCollider>().setRadius(0.1f);
    other.addComponent<Rigidbody>();
    for (int i = 0; i < 50; ++i) world.frame(0.02f);
    // Falling freely for these 50 frames, a full second, would take it almost 5 down.
    EXPECT_NEAR(other.position().y, 0, 0.05f) << "held up once both bodies exist";
}

// A ragdoll's bones while animated: the joint does nothing, but once a bone is let go it holds
// the bones as they stood when it was first met, not as the animation left them.
TEST_F(PhysicsJoints, AJointBetweenKinematicBodiesHoldsFromItsFirstPosesOnceOneIsLetGo) {
    Rigidbody& upper = bar();
    upper.setIsKinematic(true);
    Rigidbody& lower = bar();
    lower.object().setPosition({2, 0, 0});
    lower.setIsKinematic(true);
    auto& joint = lower.object().addComponent<HingeJoint>();
    joint.setConnectedBody(&upper);
    joint.setAxis(Vec3::forward());
    // The joint first meets both bodies here, with the lower bar at (2, 0, 0), and that pose is
    // the one it must remember.
    world.frame(0.02f);
    for (int i = 1; i <= 10; ++i) {
        lower.object().setPosition({2, 0.05f * i, 0});
        world.frame(0.02f);
    }
    // The loop left the bar 0.5 too high. With no gravity only the joint can bring it back to y =
    // 0.
    lower.setIsKinematic(false);
    for (int i = 0; i < 50; ++i) world.frame(0.02f);
    EXPECT_NEAR(distance(lower.object().position(), {2, 0, 0}), 0, 0.05f);
}

}  // namespace
}  // namespace platform
