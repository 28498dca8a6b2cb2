#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../case_named.h"
#include "game/GameState.h"
#include "game/aim/Zoom.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerController.h"
#include "game/play/Shield.h"
#include "platform/core/log.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"
#include "../test_world.h"
#include "shield_fixture.h"

using namespace platform;

namespace {

constexpr int kObstacle = rebound_test::kObstacleLayer;
using rebound_test::makeShield;

// A shield on its own, with the events it hooks to, and a wall to touch.
class ShieldFixture : public testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        world.createObject("Game").addComponent<GameManager>();
        GameManager::gameOverEvent.add([this] { ++gameOvers; }, token);
        PlayerController::throwEvent = std::make_shared<PlayerController::ThrowEvent>();
        wall.setLayer(kObstacle);
        world.frame(0);
    }
    void TearDown() override { resetGameState(); }

    Shield& makeShield(Vec3 at = {}) { return rebound_test::makeShield(world, at); }

    Collision contactWith(Object& other, Vec3 normal) {
        Collision c;
        c.gameObject = &other;
        c.transform = &other;
        c.contacts.push_back({Vec3{}, normal});
        return c;
    }

    rebound_test::TestWorld world;
    Object& wall = world.createObject("Wall");
    std::shared_ptr<int> token = std::make_shared<int>();
    int gameOvers = 0;
};

struct RicochetCase {
    const char* name;
    Vec3 incoming;
    Vec3 normal;
    Vec3 outgoing;
    const char* logLine;  // "" when no axis check fires
};

void PrintTo(const RicochetCase& c, std::ostream* os) { *os << c.name; }

class Ricochet : public ShieldFixture, public testing::WithParamInterface<RicochetCase> {};

TEST_P(Ricochet, ReflectsExactlyAfterTheAxisChecks) {
    const auto& c = GetParam();
    Shield& shield = makeShield();
    shield._lastVelocity = c.incoming;
    log::Capture capture;
    shield.onCollisionEnter(contactWith(wall, c.normal));
    const Vec3 v = shield._rigidBody->velocity();
    EXPECT_NEAR(v.x, c.outgoing.x, 1e-3) << c.name;
    EXPECT_NEAR(v.y, c.outgoing.y, 1e-3) << c.name;
    EXPECT_NEAR(v.z, c.outgoing.z, 1e-3) << c.name;
    if (*c.logLine)
        EXPECT_THAT(capture.lines(), testing::ElementsAre(c.logLine)) << c.name;
    else
        EXPECT_TRUE(capture.lines().empty()) << c.name;
    EXPECT_TRUE(shield._collideInThisFrame);
}

Vec3 reflected(Vec3 u, Vec3 n) {
    return (u - n * (2 * dot(u, n))) * 20;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Ricochet,
    testing::Values(
        RicochetCase{"head-on", {20, 0, 0}, {-1, 0, 0}, {-20, 0, 0}, ""},
        RicochetCase{"45 degrees", {14.142f, 0, 14.142f}, {-1, 0, 0}, {-14.142f, 0, 14.142f}, ""},
        RicochetCase{"normal along the motion",
                     {14.142f, 0, 14.142f},
                     {1, 0, 0},
                     {14.142f, 0, 14.142f},
                     "X REFLECTION INVERT"},
        RicochetCase{"x of 0.04 counts as 0",
                     {12, 0, 16},
                     {0.04f, 0, -0.999f},
                     reflected({0.6f, 0, 0.8f}, {0.04f, 0, -0.999f}),
                     ""},
        RicochetCase{"x of 0.05 still counts as 0",
                     {12, 0, 16},
                     {0.05f, 0, -0.999f},
                     reflected({0.6f, 0, 0.8f}, {0.05f, 0, -0.999f}),
                     ""},
        RicochetCase{"x of 0.06 counts as +1",
                     {12, 0, 16},
                     {0.06f, 0, -0.999f},
                     reflected({-0.6f, 0, 0.8f}, {0.06f, 0, -0.999f}),
                     "X REFLECTION INVERT"}),
    rebound_test::CaseNamed());

TEST_F(ShieldFixture, HandlesOneObstacleContactPerStepAndNoneOffItsLayers) {
    Shield& shield = makeShield();
    shield._lastVelocity = {20, 0, 0};
    Object& enemy = world.createObject("Enemy");
    enemy.setLayer(7);
    shield._rigidBody->setVelocity({7, 0, 1});
    shield.onCollisionEnter(contactWith(enemy, {-1, 0, 0}));
    EXPECT_EQ(shield._rigidBody->velocity(), Vec3(7, 0, 1));  // left to the physics
    shield.onCollisionEnter(contactWith(wall, {-1, 0, 0}));
    shield.onCollisionEnter(contactWith(wall, {0, 0, -1}));
    EXPECT_EQ(shield._rigidBody->velocity(), Vec3(-20, 0, 0));
}

TEST_F(ShieldFixture, MotionLawHoldsTheSpeedAndTheHeldShieldStill) {
    struct Case {
        Vec3 before, after;
    };
    const Case cases[] = {
        {{7, 0, 0}, {20, 0, 0}},   // slowed by a body off the obstacle layers: restored
        {{0, 0, 30}, {0, 0, 20}},  // too fast
        {{0, 0, 20}, {0, 0, 20}},  // exactly the speed: left alone
        {{1, 0, 0}, {1, 0, 0}},    // exactly 1: left alone too
    };
    Shield& flying = makeShield();
    flying._curLifeTime = 100;
    Shield& held = makeShield({5, 0, 0});
    for (const Case& c : cases) {
        flying._rigidBody->setVelocity(c.before);
        held._rigidBody->setVelocity({3, 0, 0});
        world.frame(0.02f);
        EXPECT_EQ(flying._rigidBody->velocity(), c.after);
        EXPECT_EQ(flying._lastVelocity, c.before);
        EXPECT_EQ(held._rigidBody->velocity(), Vec3::zero());
    }
}

TEST_F(ShieldFixture, ThrowLaunchesFromTheHandAtFlyHeightAndUnhooks) {
    Object& hand = world.createObject("Hand");
    hand.setPosition({1, 1.2f, 2});
    Shield& shield = makeShield({1, 1.2f, 2});
    shield.object().setParent(&hand);
    world.frame(0.1f);
    PlayerController::throwEvent->raise({1, 0, 0}, {3, 1.2f, 2}, true);
    EXPECT_EQ(shield.object().parent(), nullptr);
    EXPECT_EQ(shield.object().position(), Vec3(3, 0.75f, 2));
    EXPECT_EQ(shield._rigidBody->velocity(), Vec3(20, 0, 0));
    EXPECT_FALSE(shield._collider->isTrigger());
    EXPECT_TRUE(shield._lastThrow);
    EXPECT_FLOAT_EQ(shield._curLifeTime, world.time().now() + 3);
    PlayerController::throwEvent->raise({0, 0, 1}, {0, 0, 0}, false);  // a later throw
    EXPECT_EQ(shield._rigidBody->velocity(), Vec3(20, 0, 0));
}

TEST_F(ShieldFixture, LifetimeRulesRemoveTheShieldAtAContactOrOutOfView) {
    world.time().time = 10;
    Shield& late = makeShield();
    late._curLifeTime = world.time().now() - 0.5f;  // thrown 3.5 s ago
    late._lastVelocity = {20, 0, 0};
    log::Capture capture;
    late.onCollisionEnter(contactWith(wall, {-1, 0, 0}));
    EXPECT_EQ(late._rigidBody->velocity(), Vec3(-20, 0, 0));  // bounces, then goes
    EXPECT_TRUE(late.object().destroyed());

    Shield& early = makeShield();
    early._curLifeTime = world.time().now() + 2;  // left the view a second after its throw
    const float lifeEnds = early._curLifeTime;
    early.onBecameInvisible();
    EXPECT_FALSE(early.object().destroyed());
    early.onBecameVisible();  // coming back does not save it
    Ref<Object> earlyRef(&early.object());
    for (int i = 0; i < 150 && earlyRef; ++i) world.frame(1.0f / 60);
    EXPECT_FALSE(earlyRef);
    EXPECT_NEAR(lifeEnds, world.time().now(), 1.0f / 60 + 1e-4);

    Shield& held = makeShield();
    held.onBecameInvisible();  // a held shield out of view goes at once
    EXPECT_TRUE(held.object().destroyed());
    const auto lines = capture.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SHIELD DESREOT"), 3);
    EXPECT_EQ(gameOvers, 0);  // none was the last throw
}

TEST_F(ShieldFixture, TheLastThrowEndingIsAGameOverOnceNoSlowMotionRuns) {
    Shield& last = makeShield();
    last._lastThrow = true;
    Zoom::isSlowMoActivated = true;
    last.SelfDestroy();
    world.frame(1.0f / 60);
    EXPECT_EQ(gameOvers, 0);  // the kill that slow motion shows is still to come
    Zoom::isSlowMoActivated = false;  // it ended without one
    world.frame(1.0f / 60);
    EXPECT_EQ(gameOvers, 1);
    world.frame(1.0f / 60);
    EXPECT_EQ(gameOvers, 1);
}

// However often a shield leaves the view, and however many rules ask for its removal in one
// frame, it goes once: one log line, and for the last throw one game over.
TEST_F(ShieldFixture, TheLastShieldIsRemovedOnceAndLosesTheLevelOnce) {
    world.time().time = 10;
    Shield& last = makeShield();
    last._lastThrow = true;
    last._curLifeTime = world.time().now() + 1;
    log::Capture capture;
    for (int i = 0; i < 3; ++i) {
        last.onBecameInvisible();
        last.onBecameVisible();
    }
    Ref<Object> lastRef(&last.object());
    for (int i = 0; i < 90 && lastRef; ++i) world.frame(1.0f / 60);
    EXPECT_FALSE(lastRef);

    Shield& again = makeShield();
    again._lastThrow = true;
    again._curLifeTime = world.time().now() - 1;
    again.onCollisionEnter(contactWith(wall, {-1, 0, 0}));
    again.onBecameInvisible();
    world.frame(1.0f / 60);

    const auto lines = capture.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SHIELD DESREOT"), 2);
    EXPECT_EQ(gameOvers, 1);  // the level was lost by the first
}

TEST_F(ShieldFixture, LevelCompletionRemovesEveryShield) {
    Shield& held = makeShield();
    Shield& first = makeShield();
    Shield& second = makeShield();
    first._curLifeTime = second._curLifeTime = 100;
    log::Capture capture;
    GameManager::levelCompletedEvent.raise();
    EXPECT_TRUE(held.object().destroyed() && first.object().destroyed() &&
                second.object().destroyed());
    const auto lines = capture.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SHIELD DESREOT"), 3);
}

// Pressed into a corner between two walls, the shield bounces off the wall whose origin is
// nearest, and the next time it sticks off the other one.
TEST(ShieldUnstick, BouncesOffTheNearestObstacleThenSkipsIt) {
    rebound_test::TestWorld world;
    world.addModule(std::make_unique<PhysicsWorld>(world));
    auto wallAt = [&](const char* name, Vec3 at, Vec3 size) -> Object& {
        Object& w = world.createObject(name);
        w.setLayer(kObstacle);
        w.setPosition(at);
        w.addComponent<BoxCollider>().setSize(size);
        return w;
    };
    wallAt("East", {1.0f, 0, 0.5f}, {1, 2, 4});   // face at x = 0.5, origin 1.12 away
    wallAt("North", {0.4f, 0, 1.2f}, {4, 2, 1});  // face at z = 0.7, origin 1.27 away
    Shield& shield = makeShield(world, {0.2f, 0, 0.4f});
    Object& o = shield.object();
    Rigidbody& body = *shield._rigidBody;
    shield._curLifeTime = 100;
    world.frame(0);

    log::Capture capture;
    body.setVelocity({0.5f, 0, 0});
    world.frame(0.02f);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_THAT(capture.lines()[0],
                testing::MatchesRegex("WALL STUCK \\(-1\\.00, -?0\\.00, -?0\\.00\\) NAME East "
                                      "DOUBLE STUCK False"));
    EXPECT_EQ(shield._lastStuckedCollider.get()->name(), "East");
    EXPECT_NEAR(length(body.velocity()), 20, 1e-3);

    capture.clear();
    o.setPosition({0.2f, 0, 0.4f});  // pressed into the corner again
    body.setVelocity({0, 0, 0.5f});
    world.frame(0.02f);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_THAT(capture.lines()[0],
                testing::MatchesRegex("WALL STUCK \\(-?0\\.00, -?0\\.00, -1\\.00\\) NAME North "
                                      "DOUBLE STUCK True"));
}


// --- bounces off walls built from boxes, against the reflection off sharp-edged boxes

constexpr float kRadius = 0.3f;
constexpr float kHeight = 0.75f;

Vec3 along(float headingDeg) {
    return {std::sin(headingDeg * kDeg2Rad), 0, std::cos(headingDeg * kDeg2Rad)};
}

float headingOf(Vec3 v) {
    return std::atan2(v.x, v.z) * kRad2Deg;
}

float turn(float from, float to) {
    return std::remainder(to - from, 360.0f);
}

struct Slab {
    Vec3 centre;  // on the floor plan; walls stand 1.5 high
    Vec3 size;
    float yaw = 0;
};

struct Bounce {
    std::string name;
    std::vector<Slab> walls;
    Vec3 start;
    float heading;
    std::vector<float> after;  // the headings it leaves with, bounce by bounce
};

void PrintTo(const Bounce& b, std::ostream* os) {
    *os << b.name;
}

// Touching the face at `touch`, coming from 2 units back.
Bounce offFace(std::string name, std::vector<Slab> walls, Vec3 touch, float heading,
               Vec3 normal) {
    const Vec3 d = along(heading);
    return {std::move(name), std::move(walls), touch - d * 2, heading,
            {headingOf(d - normal * (2 * dot(d, normal)))}};
}

// Striking the vertical edge at `corner` first, with the sphere's centre passing it on its side.
Bounce offEdge(std::string name, std::vector<Slab> walls, Vec3 start, float heading,
               Vec3 corner) {
    const Vec3 d = along(heading);
    const Vec3 f = start - corner;
    const float b = dot(f, d);
    const float t = -b - std::sqrt(b * b - (dot(f, f) - kRadius * kRadius));
    const Vec3 n = (f + d * t) / kRadius;
    return {std::move(name), std::move(walls), start, heading,
            {headingOf(d - n * (2 * dot(d, n)))}};
}

// The same bounce in a level turned by `yaw` about the origin.
Bounce turned(Bounce b, float yaw) {
    const Quat q = Quat::euler(0, yaw, 0);
    b.name += " turned";
    for (Slab& w : b.walls) {
        w.centre = q * w.centre;
        w.yaw += yaw;
    }
    b.start = q * b.start;
    b.heading += yaw;
    for (float& h : b.after) h = std::remainder(h + yaw, 360.0f);
    return b;
}

const Slab kEastA{{5.2f, 0, -2}, {0.4f, 1.5f, 4}};  // face x = 5, z from -4 to 0
const Slab kEastB{{5.2f, 0, 2}, {0.4f, 1.5f, 4}};   // face x = 5, z from 0 to 4
const Slab kEastThick{{5.5f, 0, 2}, {1, 1.5f, 4}};  // flush with kEastA, thicker
const Slab kEnd{{-4, 0, 0}, {12, 1.5f, 0.4f}};      // ends at x = 2, z from -0.2 to 0.2
const Vec3 kWest{-1, 0, 0};

Vec3 seamTouch(float z) {
    return {5 - kRadius, 0, z};
}

// The ball's centre passes x = 2 + offset where the wall's near corner (2, -0.2) is.
Vec3 pastTheEnd(float offset, float heading) {
    const Vec3 d = along(heading);
    return Vec3{2 + offset, 0, -0.2f} - d * 3;
}

std::vector<Bounce> bounces() {
    const Vec3 cornerEdge{2, 0, -0.2f};
    std::vector<Bounce> all = {
        offFace("face", {kEastA}, seamTouch(-1), 53.5f, kWest),
        offFace("seam", {kEastA, kEastB}, seamTouch(0), 53.5f, kWest),
        offFace("seam, 0.01 past", {kEastA, kEastB}, seamTouch(0.01f), 53.5f, kWest),
        offFace("seam, 0.01 short", {kEastA, kEastB}, seamTouch(-0.01f), 53.5f, kWest),
        offFace("seam, 0.1 past", {kEastA, kEastB}, seamTouch(0.1f), 53.5f, kWest),
        offFace("seam, 0.25 short", {kEastA, kEastB}, seamTouch(-0.25f), 53.5f, kWest),
        offFace("seam glancing", {kEastA, kEastB}, seamTouch(0.05f), 80, kWest),
        offFace("seam steep", {kEastA, kEastB}, seamTouch(-0.05f), 10, kWest),
        offFace("seam of a thin and a thick wall", {kEastA, kEastThick}, seamTouch(0.02f), 53.5f,
                kWest),
        offFace("wall end, head-on", {kEnd}, {2 + kRadius, 0, 0.1f}, -90, {1, 0, 0}),
        offFace("wall end, at an angle", {kEnd}, {2 + kRadius, 0, 0}, -120, {1, 0, 0}),
        offEdge("wall end corner, 0.05 out", {kEnd}, pastTheEnd(0.05f, 0), 0, cornerEdge),
        offEdge("wall end corner, 0.15 out", {kEnd}, pastTheEnd(0.15f, 0), 0, cornerEdge),
        offEdge("wall end corner, 0.25 out", {kEnd}, pastTheEnd(0.25f, -10), -10, cornerEdge),
        offFace("long wall of 40", {{{5.5f, 0, 0}, {1, 1.5f, 40}}}, seamTouch(5), 53.5f, kWest),
        offFace("long wall of 80", {{{5.2f, 0, 0}, {0.4f, 1.5f, 80}}}, seamTouch(24), 53.5f,
                kWest),
        offFace("long wall of 80, coming back", {{{5.2f, 0, 0}, {0.4f, 1.5f, 80}}},
                seamTouch(24), 160, kWest),
    };
    // Turned so that the axis checks of the shield's rule stay quiet: a plain reflection.
    all.push_back(turned(all[2], -30));
    all.push_back(turned(all[0], -90));
    all.push_back(turned(all[12], 90));
    // An inside corner: one wall, then the other, and back the way it came.
    const std::vector<Slab> corner = {{{5.2f, 0, 0}, {0.4f, 1.5f, 10.8f}},
                                      {{0, 0, 5.2f}, {10.8f, 1.5f, 0.4f}}};
    for (bool eastFirst : {true, false}) {
        Bounce b = offFace(eastFirst ? "corner, east wall first" : "corner, north wall first",
                           corner, eastFirst ? Vec3{4.7f, 0, 4.5f} : Vec3{4.5f, 0, 4.7f}, 45,
                           eastFirst ? kWest : Vec3{0, 0, -1});
        b.after.push_back(-135);
        all.push_back(b);
    }
    return all;
}

// Game time against real time, and the physics step: as in play, and as the zoom slows it.
struct Pace {
    float timeScale, fixedStep;
};
constexpr Pace kPlay{1, 0.02f};
constexpr Pace kZoomed{0.3f, 0.006f};

// The shield as its template makes it, thrown among the walls: the headings it leaves with,
// bounce by bounce, over `seconds` of flight.
std::vector<float> flight(const std::vector<Slab>& walls, Vec3 start, float heading,
                          float seconds = 1.5f, Pace pace = kPlay) {
    Zoom::isSlowMoActivated = false;
    rebound_test::TestWorld world;
    world.time().timeScale = pace.timeScale;
    world.time().fixedDeltaTime = pace.fixedStep;
    world.time().maxFixedStepsPerFrame = 100;
    world.addModule(std::make_unique<PhysicsWorld>(world));
    for (const Slab& s : walls) {
        Object& w = world.createObject("Wall");
        w.setLayer(kObstacle);
        w.setPosition({s.centre.x, kHeight, s.centre.z});
        w.setRotation(Quat::euler(0, s.yaw, 0));
        w.addComponent<BoxCollider>().setSize(s.size);
    }
    Shield& shield = makeShield(world, {start.x, kHeight, start.z});
    rebound_test::flyAsTheTemplate(shield);
    shield.capsuleCollider->setIsTrigger(false);
    Rigidbody& body = *shield._rigidBody;
    body.setVelocity(along(heading) * shield._speed);
    shield._curLifeTime = 100;
    std::vector<float> headings;
    float last = heading;
    while (world.time().time < seconds) {
        world.frame(1.0f / 60);
        const float h = headingOf(body.velocity());
        if (std::fabs(turn(last, h)) > 1e-3f) headings.push_back(last = h);
    }
    return headings;
}

class WallBounce : public testing::TestWithParam<Bounce> {};

TEST_P(WallBounce, LeavesAsOffASharpEdgedBox) {
    const Bounce& c = GetParam();
    const std::vector<float> headings = flight(c.walls, c.start, c.heading);
    ASSERT_EQ(headings.size(), c.after.size()) << testing::PrintToString(headings);
    for (std::size_t i = 0; i < headings.size(); ++i)
        EXPECT_NEAR(turn(c.after[i], headings[i]), 0, 0.05f)
            << "bounce " << i << ": " << headings[i] << " for " << c.after[i];
}

INSTANTIATE_TEST_SUITE_P(Walls, WallBounce, testing::ValuesIn(bounces()),
                         rebound_test::CaseNamed());

// Struck anywhere within a few hundredths of the seam, at steep, middling and glancing angles,
// in play and zoomed, two flush walls bounce the shield as one face.
TEST(WallSeam, BouncesAsOneFaceEverywhereNearTheSeam) {
    for (Pace pace : {kPlay, kZoomed})
        for (float heading : {20.0f, 53.5f, 80.0f})
            for (int i = -40; i <= 40; ++i) {
                const float z = i * 0.0005f;
                const auto headings = flight({kEastA, kEastB}, seamTouch(z) - along(heading) * 2,
                                             heading, 0.5f, pace);
                ASSERT_EQ(headings.size(), 1u) << heading << " at " << z;
                EXPECT_NEAR(turn(-heading, headings[0]), 0, 0.05f) << heading << " at " << z;
            }
}

// Thrown straight into an inside corner, the shield meets both walls at once and comes back
// the way it came.
TEST(WallCorner, StraightIntoAnInsideCornerComesBack) {
    const auto headings = flight({{{5.2f, 0, 0}, {0.4f, 1.5f, 10.8f}},
                                  {{0, 0, 5.2f}, {10.8f, 1.5f, 0.4f}}},
                                 {2, 0, 2}, 45, 1);
    ASSERT_EQ(headings.size(), 2u) << testing::PrintToString(headings);
    EXPECT_NEAR(turn(-135, headings.back()), 0, 0.05f);
}

}  // namespace
