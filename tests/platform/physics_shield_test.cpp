#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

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
        if (length(v) > 0) body().setVelocity(normalize(v) * kSpeed);
        last_ = body().velocity();
    }
    void onCollisionEnter(const Collision& c) override {
        if (c.contacts.empty()) return;
        const Vec3 n = c.contacts[0].normal;
        if (dot(last_, n) >= 0) return;
        last_ = reflect(last_, n);
        body().setVelocity(normalize(last_) * kSpeed);
        ++bounces;
    }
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
    world.time().maxFixedStepsPerFrame = 100;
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
    while (world.time().time < 60) {
        world.frame(frame);
        const Vec3 p = shield.position();
        for (int axis = 0; axis < 3; ++axis)
            ASSERT_LT(std::fabs(p[axis]), kInside)
                << "left the box at game time " << world.time().time;
        highest = std::max(highest, std::fabs(p.y));
    }
    EXPECT_GT(ricochet.bounces, 100);
    EXPECT_NEAR(length(body.velocity()), kSpeed, 1e-3f);
    if (t.flat) {
        EXPECT_EQ(highest, 0.0f) << "a frozen height never drifts";
    }
}

INSTANTIATE_TEST_SUITE_P(Timings, PhysicsShieldBox,
                         ::testing::Values(Timing{1, 0.02f, true}, Timing{0.3f, 0.006f, true},
                                           Timing{1, 0.02f, false}, Timing{0.3f, 0.006f, false}),
                         [](const auto& info) {
                             const Timing& t = info.param;
                             return std::string(t.timeScale == 1 ? "Normal" : "SlowMotion") +
                                    (t.flat ? "Flat" : "Free");
                         });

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
    step();
    b.setVelocity({20, 0, 0});
    EXPECT_EQ(b.velocity(), (Vec3{20, 0, 0}));
    step();
    EXPECT_EQ(b.velocity(), (Vec3{20, 0, 0})) << "no damping without drag";
    EXPECT_NEAR(b.object().position().x, 1 + 20 * 0.02f, 1e-5f);
    EXPECT_NEAR(b.object().position().y, 2, 1e-6f);
}

TEST_F(PhysicsMotion, DragSlowsExponentially) {
    Rigidbody& b = body({0, 0, 0});
    b.setUseGravity(false);
    b.setDrag(2);
    b.setVelocity({10, 0, 0});
    for (int i = 0; i < 50; ++i) step();
    EXPECT_NEAR(b.velocity().x, 10 * std::exp(-2.0f), 0.01f);
}

TEST_F(PhysicsMotion, GravityPullsUnlessSwitchedOff) {
    Rigidbody& falling = body({0, 10, 0});
    Rigidbody& floating = body({5, 10, 0});
    floating.setUseGravity(false);
    for (int i = 0; i < 50; ++i) step();
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
    EXPECT_LT(falling.object().position().y, 6);
    EXPECT_EQ(floating.object().position(), (Vec3{5, 10, 0}));
}

TEST_F(PhysicsMotion, FrozenAxesIgnoreVelocitiesSetByCodeAndContacts) {
    Object& ramp = world.createObject("Ramp");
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
