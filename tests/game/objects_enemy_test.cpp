#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "game/objects/Enemy.h"
#include "objects_fixture.h"
#include "platform/core/log.h"

using namespace platform;
using namespace rebound_test;

namespace {

class Enemies : public LevelObjects {
protected:
    void hitByShield(Enemy& enemy) { enemy.onCollisionEnter(touchBy(shield, {0, 0, 20})); }
    static bool allOnLayer(const Object& root, int layer) {
        if (root.layer() != layer) return false;
        for (std::size_t i = 0; i < root.childCount(); ++i)
            if (!allOnLayer(*root.child(i), layer)) return false;
        return true;
    }

    Object& shield = makeBody("Shield", kShieldLayer, {0, 0.75f, -3});
};

TEST_F(Enemies, ThreeHealthTakesThreeShieldHitsThenTheRagdollFallsAndLeavesTheLayers) {
    Enemy& enemy = makeEnemy("Brute", {0, 0, 0});
    enemy._health = 3;
    world.frame(0.02f);
    const auto& bones = enemy._animation->_ragdollColliders;
    ASSERT_EQ(bones.size(), 2u);
    EXPECT_FALSE(bones[0]->enabled()) << "the ragdoll waits with its colliders off";

    hitByShield(enemy);
    hitByShield(enemy);
    EXPECT_EQ(enemy._curHealth, 1);
    EXPECT_FALSE(enemy._isDead);
    EXPECT_TRUE(enemy._collider->enabled());
    EXPECT_EQ(manager->EnemyCount(), 1);

    hitByShield(enemy);
    EXPECT_TRUE(enemy._isDead);
    EXPECT_EQ(manager->EnemyCount(), 0);
    EXPECT_FALSE(enemy._collider->enabled());
    EXPECT_TRUE(enemy._rigidBody->isKinematic());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        EXPECT_TRUE(bones[i]->enabled());
        EXPECT_FALSE(enemy._animation->_ragdollRigidbodies[i]->isKinematic());
    }
    EXPECT_TRUE(allOnLayer(enemy.object(), kDeadEnemyLayer));
    EXPECT_EQ(zoomedOn(), enemy.zoomCameraTarget.get()) << "the last enemy's close zoom";

    play(0.28f);  // in slow motion now: 0.3 s of game time is the delay
    EXPECT_TRUE(allOnLayer(enemy.object(), kDeadEnemyLayer));
    play(0.04f);
    EXPECT_TRUE(allOnLayer(enemy.object(), kNoCollisionLayer));

    hitByShield(enemy);
    enemy.GetHit();
    EXPECT_EQ(manager->EnemyCount(), 0) << "the dead die once";
}

TEST_F(Enemies, OnlyBodiesOfTheHitLayersHurt) {
    Enemy& enemy = makeEnemy("Guard", {0, 0, 0});
    Object& crate = makeBody("Crate", kInteractiveLayer, {0, 0, -2});
    world.frame(0.02f);
    enemy.onCollisionEnter(touchBy(crate, {0, 0, 20}));
    EXPECT_EQ(enemy._curHealth, 1);
    EXPECT_FALSE(enemy._isDead);
    hitByShield(enemy);
    EXPECT_TRUE(enemy._isDead);
}

TEST_F(Enemies, RagdollBodiesAreEveryActiveBodyOfTheEnemyInHierarchyOrder) {
    Enemy& enemy = makeEnemy("Guard", {0, 0, 0}, 3);
    Object& stored = world.createObject("Stored", &enemy.object());
    stored.addComponent<Rigidbody>();
    stored.setActive(false);
    world.frame(0.02f);
    ASSERT_EQ(enemy.ragdollRigidbodies.size(), 4u);
    EXPECT_EQ(enemy.ragdollRigidbodies[0].get(), enemy._rigidBody.get());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(enemy.ragdollRigidbodies[i + 1].get(),
                  enemy._animation->_ragdollRigidbodies[i].get());
}

TEST_F(Enemies, OfTwoKilledInOneStepOnlyTheSecondStartsTheZoomOnItsOwnTarget) {
    Enemy& first = makeEnemy("First", {-2, 0, 0});
    Enemy& second = makeEnemy("Second", {2, 0, 0});
    world.frame(0.02f);
    hitByShield(first);
    EXPECT_FALSE(Zoom::isSlowMoActivated);
    hitByShield(second);
    EXPECT_TRUE(Zoom::isSlowMoActivated);
    EXPECT_EQ(zoomedOn(), second.zoomCameraTarget.get());
}

TEST_F(Enemies, ALastDeathDuringSlowMotionAsksForNoSecondZoom) {
    Enemy& enemy = makeEnemy("Last", {0, 0, 0});
    world.frame(0.02f);
    Object& elsewhere = world.createObject("Elsewhere");
    Zoom::Activate(&elsewhere, true);
    hitByShield(enemy);
    EXPECT_TRUE(enemy._isDead);
    EXPECT_EQ(zoomedOn(), &elsewhere);
    EXPECT_EQ(closeCamera->priority, 0);
}

// --- patrols

class Patrols : public Enemies {
protected:
    Enemy& walker(std::vector<Vec3> points, Vec3 at = {}) {
        Enemy& enemy = makeEnemy("Walker", at);
        enemy._movableEnemy = true;
        for (std::size_t i = 0; i < points.size(); ++i) {
            Object& point = world.createObject("Point " + std::to_string(i));
            point.setPosition(points[i]);
            enemy._moveTargets.emplace_back(&point);
        }
        return enemy;
    }
};

struct RouteCase {
    const char* name;
    std::vector<Vec3> points;
    bool walks;
};

class Routes : public Patrols, public testing::WithParamInterface<RouteCase> {};

TEST_P(Routes, ARouteWithAPointInReachOfEveryWayPointIsRefusedAtStart) {
    const RouteCase& c = GetParam();
    Enemy& enemy = walker(c.points, {5, 0, 5});
    log::Capture capture;
    world.frame(0.02f);
    EXPECT_TRUE(enemy._animation->isMoving) << c.name;
    const bool refused = capture.contains("Enemy Walker: ");
    EXPECT_EQ(refused, !c.walks) << c.name;
    if (refused) {
        EXPECT_EQ(capture.entries().back().level, log::Level::Error) << c.name;
        EXPECT_EQ(enemy.object().rotation(), Quat::identity()) << c.name << ": never turned";
    } else {
        EXPECT_NE(enemy.object().rotation(), Quat::identity()) << c.name << ": faces its route";
    }
    world.frame(0.02f);  // and nothing loops for ever
}

INSTANTIATE_TEST_SUITE_P(
    Table, Routes,
    testing::Values(
        RouteCase{"one way point", {{0, 0, 0}}, false},
        RouteCase{"two 0.6 apart", {{0, 0, 0}, {0.6f, 0, 0}}, false},
        RouteCase{"two 0.64 apart", {{0, 0, 0}, {0.64f, 0, 0}}, true},
        RouteCase{
            "a tight square", {{0, 0, 0}, {0.4f, 0, 0}, {0.4f, 0, 0.4f}, {0, 0, 0.4f}}, false},
        RouteCase{"a square of side 0.46",
                  {{0, 0, 0}, {0.46f, 0, 0}, {0.46f, 0, 0.46f}, {0, 0, 0.46f}},
                  true},
        RouteCase{"a tight triangle", {{0, 0, 0}, {0.5f, 0, 0}, {0.25f, 0, 0.4f}}, false},
        RouteCase{"a far point beside a tight pair", {{0, 0, 0}, {0.1f, 0, 0}, {3, 0, 0}}, true},
        RouteCase{"a wide route", {{-3, 0, 0}, {3, 0, 0}, {0, 0, 4}}, true}),
    CaseNamed());

TEST_F(Patrols, WithNoWayPointsItWalksStraightOnAndIsNeverTurned) {
    Enemy& enemy = walker({});
    enemy.object().setRotation(Quat::euler(0, 30, 0));
    play(0.2f);
    EXPECT_TRUE(enemy._animation->isMoving);
    EXPECT_EQ(enemy.object().rotation(), Quat::euler(0, 30, 0));
}

TEST_F(Patrols, AWayPointAtSquaredDistanceExactlyATenthCountsAsReached) {
    // A float whose square is the float nearest to 0.1.
    float x = std::sqrt(0.1f);
    while (x * x > 0.1f) x = std::nextafter(x, 0.0f);
    while (x * x < 0.1f) x = std::nextafter(x, 1.0f);
    ASSERT_EQ(x * x, 0.1f);
    for (const float offset : {x, std::nextafter(x, 1.0f)}) {
        SCOPED_TRACE(offset);
        Enemy& enemy = walker({{-3, 0, 0}, {offset, 0, 0}, {0, 0, 3}});
        log::Capture capture;
        world.frame(0.02f);
        EXPECT_EQ(capture.contains(" NAME Walker"), offset == x);
        world.destroy(enemy.object());
        for (const auto& point : enemy._moveTargets) world.destroy(*point);
        world.frame(0.02f);
    }
}

struct TurnCase {
    float degrees;
    bool turns;
};

class Turns : public Patrols, public testing::WithParamInterface<TurnCase> {};

// Standing on its first target and facing +z, the walker finds its next target at the angle.
TEST_P(Turns, ATargetBehindStartsATurnInPlace) {
    const TurnCase& c = GetParam();
    // The direction whose angle to +z comes out as exactly the asked float, in the patrol's sums.
    const auto angleOf = [](Vec3 v) {
        return std::acos(std::clamp(v.z / std::sqrt(sqrLength(v)), -1.0f, 1.0f)) * kRad2Deg;
    };
    Vec3 direction{std::sin(c.degrees * kDeg2Rad), 0, std::cos(c.degrees * kDeg2Rad)};
    for (int i = 0; i < 64 && angleOf(direction) != c.degrees; ++i)
        direction.z = std::nextafter(direction.z, angleOf(direction) < c.degrees ? -1.0f : 1.0f);
    ASSERT_EQ(angleOf(direction), c.degrees);

    Enemy& enemy = walker({{0, 0, -4}, {0, 0, 0}, direction * 3});
    log::Capture capture;
    world.frame(0.02f);
    ASSERT_TRUE(capture.contains(" FORWARD (0.00, 0.00, 1.00) NAME Walker"));
    EXPECT_EQ(enemy._animation->isTurning, c.turns) << c.degrees;
}

INSTANTIATE_TEST_SUITE_P(Table, Turns,
                         testing::Values(TurnCase{90, false}, TurnCase{144, false},
                                         TurnCase{145, false}, TurnCase{146, true},
                                         TurnCase{180, true}),
                         [](const auto& info) {
                             return "Degrees" + std::to_string(int(info.param.degrees));
                         });

TEST_F(Patrols, WhileATurnPlaysItTestsTheReachButDoesNotSteer) {
    Enemy& enemy = walker({{0, 0, -4}, {0, 0, 0}, {0, 0, -3}});
    world.frame(0.02f);
    ASSERT_TRUE(enemy._animation->isTurning);
    const Quat before = enemy.object().rotation();
    play(0.2f);
    EXPECT_EQ(enemy.object().rotation(), before);

    // Carried onto the next way point mid-turn, it still counts the way point as reached.
    log::Capture capture;
    enemy.object().setPosition({0, 0, -3});
    play(0.04f);
    EXPECT_TRUE(capture.contains(" NAME Walker"));

    enemy._animation->TurnEnd();
    play(0.6f);
    EXPECT_NEAR(dot(enemy.object().forward(), {0, 0, -1}), 1, 1e-3) << "steers once turned";
}

TEST_F(Patrols, WithTwoWayPointsTheTargetAlternates) {
    Enemy& enemy = walker({{0, 0, 0}, {0, 0, 4}}, {0, 0, 0});
    play(0.04f);
    EXPECT_NEAR(dot(enemy.object().forward(), {0, 0, 1}), 1, 1e-4) << "heads for the second";
    log::Capture capture;
    for (int leg = 0; leg < 4; ++leg) {
        enemy.object().setPosition(leg % 2 == 0 ? Vec3{0, 0, 4} : Vec3{0, 0, 0});
        play(0.04f);
        enemy._animation->TurnEnd();
        play(0.5f);
        const Vec3 back = leg % 2 == 0 ? Vec3{0, 0, -1} : Vec3{0, 0, 1};
        EXPECT_NEAR(dot(enemy.object().forward(), back), 1, 1e-3) << "leg " << leg;
    }
    EXPECT_EQ(capture.lines().size(), 4u);
}

}  // namespace
