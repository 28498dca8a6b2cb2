/*
 * Checks that fast bodies stay where the simulation should keep them, and that basic motion
 * follows velocity, drag, gravity and frozen axes. A scripted sphere ricochets for many game
 * seconds inside closed boxes, at normal speed and in slow motion, while its position is checked
 * after each frame. The script records its velocity in the fixed update and reflects that record
 * when a contact begins. The motion tests at the end use single bodies and results that can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "../case_named.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// At a step of 0.02 the sphere moves 0.4 at a time, twice the wall's thickness, so checking only
// the end of each step could miss a wall entirely.
constexpr float kSpeed = 20;
constexpr float kRadius = 0.3f;
constexpr float kWall = 0.2f;
constexpr float kInside = 4;  // half the inner width of the box

// Flies like the game's shield: the velocity is renormalised every step and reflected by
// script on every first contact.
class Ricochet : public Component {
public:
    void fixedUpdate() override {
        const Vec3 v = body().velocity();
        // A zero velocity has no direction to normalise, so a resting body is left alone.
        if (length(v) > 0) body().setVelocity(normalize(v) * kSpeed);
        // Kept because by the time of the contact call the solver has already changed the body's
        // velocity, and the reflection needs the incoming one.
        last_ = body().velocity();
    }
    void onCollisionEnter(const Collision& c) override {
        if (c.contacts.empty()) return;
        const Vec3 n = c.contacts[0].normal;
        // The normal points towards this body, so a product of zero or more means it is already
        // moving away. Reflecting then would turn it back into the wall.
        if (dot(last_, n) >= 0) return;
        // Writing the result back lets several contacts in one step build on each other. In a
        // corner, (14, 0, 14) becomes (-14, 0, 14) at the first wall and (-14, 0, -14) at the
        // second; starting from the old value each time would lose the first turn.
        last_ = reflect(last_, n);
        body().setVelocity(normalize(last_) * kSpeed);
        ++bounces;
    }
    // Looked up on each use and dereferenced unchecked, so the object must have a Rigidbody before
    // its first step.
    Rigidbody& body() { return *object().getComponent<Rigidbody>(); }
    int bounces = 0;

private:
    Vec3 last_;
};

struct Timing {
    float timeScale;
    float fixedStep;
    bool flat;  // held at one height like the shield, or free in all three axes
};

void PrintTo(const Timing& t, std::ostream* os) {
    *os << (t.timeScale == 1 ? "normal" : "slow motion") << (t.flat ? " flat" : " free");
}

class PhysicsShieldBox : public ::testing::TestWithParam<Timing> {
protected:
    void wall(Vec3 centre, Vec3 size) {
        Object& o = world.createObject("Wall");
        o.setPosition(centre);
        o.addComponent<BoxCollider>().setSize(size);
    }

    World world;
    PhysicsWorld& physics = world.addModule(std::make_unique<PhysicsWorld>(world));
};

TEST_P(PhysicsShieldBox, AFastSphereNeverLeavesAThinWalledBox) {
    const Timing t = GetParam();
    world.time().timeScale = t.timeScale;
    world.time().fixedDeltaTime = t.fixedStep;
    // High enough that the cap never drops a step: a frame of 1/60 s needs at most one or two
    // here.
    world.time().maxFixedStepsPerFrame = 100;
    // Puts the inner face of each wall at exactly 4, the bound checked below. The span includes
    // the thickness of the walls, so neighbours overlap at the edges and leave no gap.
    const float mid = kInside + kWall / 2;
    const float span = 2 * kInside + 2 * kWall;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vec3 centre, size{span, span, span};
            centre[axis] = side * mid;
            size[axis] = kWall;
            wall(centre, size);
        }
    Object& shield = world.createObject("Shield");
    shield.addComponent<SphereCollider>().setRadius(kRadius);
    auto& body = shield.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setCollisionDetection(CollisionDetection::Continuous);
    Vec3 direction = normalize({0.83f, t.flat ? 0.0f : 0.37f, 0.41f});
    if (t.flat) body.setConstraints(Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
    body.setVelocity(direction * kSpeed);
    auto& ricochet = shield.addComponent<Ricochet>();

    const float frame = 1.0f / 60;
    float highest = 0;
    // Counts game time, so at a scale of 0.3 the loop runs for more than three times as many
    // frames.
    while (world.time().time < 60) {
        world.frame(frame);
        const Vec3 p = shield.position();
        for (int axis = 0; axis < 3; ++axis)
            ASSERT_LT(std::fabs(p[axis]), kInside)
                << "left the box at game time " << world.time().time;
        highest = std::max(highest, std::fabs(p.y));
    }
    // Proves that the sphere kept flying. One that stuck to a wall would pass the check on its
    // position as well.
    EXPECT_GT(ricochet.bounces, 100);
    EXPECT_NEAR(length(body.velocity()), kSpeed, 1e-3f);
    if (t.flat) {
        // Compared exactly: a frozen axis must not move at all, not even by rounding.
        EXPECT_EQ(highest, 0.0f) << "a frozen height never drifts";
    }
}

struct Slab {
    Vec3 centre, size;
    float yaw = 0;  // degrees about the vertical
};

// Distance from a point to the nearest point of a turned box, zero when the point is inside. The
// point is moved into the box's own frame, where clamping it to the half sizes gives the nearest
// point. With a half size of 0.5, a local point at x = 0.8 clamps to 0.5 and the gap is 0.3.
float gapToSlab(const Slab& slab, Vec3 p) {
    const Vec3 local = Quat::euler(0, slab.yaw, 0).inverse() * (p - slab.centre);
    const Vec3 h = slab.size * 0.5f;
    const Vec3 nearest{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                       std::clamp(local.z, -h.z, h.z)};
    return distance(local, nearest);
}

// Walls thinner than a step's travel, each side made of two flush pieces, and pillars whose
// ends and corners the ball keeps striking: it never sinks into any of them.
TEST_P(PhysicsShieldBox, ABallNeverSinksIntoThinWallsTheirSeamsOrTheirEnds) {
    const Timing t = GetParam();
    world.time().timeScale = t.timeScale;
    world.time().fixedDeltaTime = t.fixedStep;
    world.time().maxFixedStepsPerFrame = 100;
    // Thinner than the travel per step in both timings: 0.4 at normal speed and 0.12 in slow
    // motion.
    constexpr float kThin = 0.05f;
    const float mid = kInside + kThin / 2;
    const float span = 2 * kInside + 2 * kThin;
    std::vector<Slab> slabs;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            // Two pieces meeting off the middle, along the next axis.
            const int along = (axis + 1) % 3;
            const float seam = 0.37f * kInside;
            for (float part : {-1.0f, 1.0f}) {
                Slab s;
                s.centre[axis] = side * mid;
                s.size = {span, span, span};
                s.size[axis] = kThin;
                // The seam is at 1.48, so the pieces run from -4.05 to 1.48 and from 1.48 to 4.05.
                // They share a face without overlapping, and the ball must not catch or sink in
                // there.
                const float from = part < 0 ? -span / 2 : seam, to = part < 0 ? seam : span / 2;
                s.centre[along] = (from + to) / 2;
                s.size[along] = to - from;
                slabs.push_back(s);
            }
        }
    // Three pillars from floor to ceiling: a square one, one turned by 30 degrees, and a plate as
    // thin as the walls that shows the ball its narrow ends.
    slabs.push_back({{1.3f, 0, -0.7f}, {0.4f, span, 0.4f}});
    slabs.push_back({{-1.9f, 0, 1.6f}, {0.3f, span, 1.2f}, 30});
    slabs.push_back({{2.2f, 0, 2.4f}, {kThin, span, 1.5f}});
    for (const Slab& s : slabs) {
        Object& o = world.createObject("Wall");
        o.setPosition(s.centre);
        o.setRotation(Quat::euler(0, s.yaw, 0));
        o.addComponent<BoxCollider>().setSize(s.size);
    }
    Object& shield = world.createObject("Shield");
    shield.setPosition({-2.5f, 0, -2.5f});
    shield.addComponent<SphereCollider>().setRadius(kRadius);
    auto& body = shield.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setCollisionDetection(CollisionDetection::Continuous);
    if (t.flat) body.setConstraints(Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
    body.setVelocity(normalize({0.83f, t.flat ? 0.0f : 0.37f, 0.41f}) * kSpeed);
    auto& ricochet = shield.addComponent<Ricochet>();

    // Starts at zero, and a ball clear of a slab gives a negative depth, so only real sinking
    // raises it.
    float deepest = 0;
    while (world.time().time < 30) {
        world.frame(1.0f / 60);
        for (const Slab& s : slabs)
            deepest = std::max(deepest, kRadius - gapToSlab(s, shield.position()));
    }
    EXPECT_GT(ricochet.bounces, 100);
    EXPECT_LT(deepest, 1e-3f) << "the ball sank into a wall";
}

// Slow motion shrinks the step along with the time scale: 0.006 / 0.3 is again 0.02 s of real time
// per step. Both box tests run with all four timings.
INSTANTIATE_TEST_SUITE_P(Timings, PhysicsShieldBox,
                         ::testing::Values(Timing{1, 0.02f, true}, Timing{0.3f, 0.006f, true},
                                           Timing{1, 0.02f, false}, Timing{0.3f, 0.006f, false}),
                         rebound_test::CaseNamed());

class PhysicsMotion : public ::testing::Test {
protected:
    Rigidbody& body(Vec3 position) {
        Object& o = world.createObject("Body");
        o.setPosition(position);
        o.addComponent<SphereCollider>().setRadius(0.3f);
        return o.addComponent<Rigidbody>();
    }
    void step() { world.frame(world.time().fixedDeltaTime); }

    World world;
    PhysicsWorld& physics = world.addModule(std::make_unique<PhysicsWorld>(world));
};

TEST_F(PhysicsMotion, AVelocitySetByCodeIsTheOneTheNextStepMovesWith) {
    Rigidbody& b = body({1, 2, 3});
    b.setUseGravity(false);
    // Brings the body into the simulation first, so that the velocity set next reaches one that is
    // already running.
    step();
    b.setVelocity({20, 0, 0});
    EXPECT_EQ(b.velocity(), (Vec3{20, 0, 0}));
    step();
    EXPECT_EQ(b.velocity(), (Vec3{20, 0, 0})) << "no damping without drag";
    // One step at 20 covers 0.4, so x must be 1.4. A velocity that took effect a step late would
    // leave it at 1.
    EXPECT_NEAR(b.object().position().x, 1 + 20 * 0.02f, 1e-5f);
    EXPECT_NEAR(b.object().position().y, 2, 1e-6f);
}

TEST_F(PhysicsMotion, DragSlowsExponentially) {
    Rigidbody& b = body({0, 0, 0});
    b.setUseGravity(false);
    b.setDrag(2);
    b.setVelocity({10, 0, 0});
    for (int i = 0; i < 50; ++i) step();
    // After 50 steps, one second, this is about 1.353. Taking off 4 percent per step instead would
    // give about 1.299, which the tolerance rejects.
    EXPECT_NEAR(b.velocity().x, 10 * std::exp(-2.0f), 0.01f);
}

TEST_F(PhysicsMotion, GravityPullsUnlessSwitchedOff) {
    Rigidbody& falling = body({0, 10, 0});
    Rigidbody& floating = body({5, 10, 0});
    floating.setUseGravity(false);
    for (int i = 0; i < 50; ++i) step();
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
    // A fall of one second covers about 5, so the body is well below 6 by now.
    EXPECT_LT(falling.object().position().y, 6);
    EXPECT_EQ(floating.object().position(), (Vec3{5, 10, 0}));
}

TEST_F(PhysicsMotion, FrozenAxesIgnoreVelocitiesSetByCodeAndContacts) {
    Object& ramp = world.createObject("Ramp");
    // The tilt gives the contact normal a vertical part, so the impact tries to push the ball off
    // its height as well as stop it.
    ramp.setRotation(Quat::euler(0, 0, 30));
    ramp.setPosition({3, 0, 0});
    ramp.addComponent<BoxCollider>().setSize({0.2f, 4, 4});
    Rigidbody& b = body({0, 0.5f, 0});
    b.setConstraints(Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
    b.setVelocity({10, 5, 0});
    for (int i = 0; i < 50; ++i) step();
    EXPECT_EQ(b.object().position().y, 0.5f);
    EXPECT_EQ(b.velocity().y, 0.0f);
    EXPECT_EQ(b.object().rotation(), Quat::identity());
}

}  // namespace
}  // namespace platform
