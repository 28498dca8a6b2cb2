/*
 * Checks how a shield in flight foresees the kill of the last enemy and starts the slow-motion
 * zoom. A test lays out shield, enemy and slabs, runs a frame and calls CheckLastTarget() by hand.
 * What the check did is then read from its log line, the colours of its debug rays and the zoom
 * state. Where rays are counted, the debug list is cleared after that frame so that earlier
 * drawing is left out. The last two groups ask whether the strike would kill and what follows when
 * a zooming shield is removed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/play/Shield.h"
#include "objects_fixture.h"
#include "platform/core/log.h"
#include "platform/render/debug_draw.h"

using namespace platform;
using namespace rebound_test;

namespace {

// A shield at the origin flying along +z, with the last enemy somewhere ahead.
class LastEnemyPrediction : public LevelObjects {
protected:
    // The two trigger capsules have separate roles: `rays` gives the spacing and starting point of
    // the look-ahead rays, `own` the radius used in the gap test. A case can thus move the rays
    // without changing the radius that is compared. Gravity is off so that the velocity set here
    // keeps its direction.
    Shield& makeShield(float rayRadius, float radius, Vec3 velocity = {0, 0, 20}) {
        Object& o = world.createObject("Shield");
        o.setLayer(kShieldLayer);
        auto& body = o.addComponent<Rigidbody>();
        body.setUseGravity(false);
        body.setVelocity(velocity);
        auto& rays = o.addComponent<CapsuleCollider>();
        rays.setRadius(rayRadius);
        rays.setIsTrigger(true);
        auto& own = o.addComponent<CapsuleCollider>();
        own.setRadius(radius);
        own.setIsTrigger(true);
        auto& shield = o.addComponent<Shield>();
        shield._rigidBody = &body;
        shield.capsuleCollider = &rays;
        shield._collider = &own;
        shield._enemyLayer = maskOf({kEnemyLayer});
        shield._obstaclesLayers = maskOf({kObstacleLayer});
        return shield;
    }

    // A thin upright box across one ray lane whose near face lies `distance` from the rays'
    // origins, for rays that start `rayRadius` behind the shield at the origin.
    Object& slab(const std::string& name, int layer, float laneX, float distance, float rayRadius,
                 Object* parent = nullptr) {
        Object& o = world.createObject(name, parent);
        o.setLayer(layer);
        // Half the box's depth, 0.125, is added to get from the near face to the centre. For
        // distance 2 and rayRadius 0.25 the centre is at z = 1.875 and the face at 1.75, which is
        // 2 from a ray starting at z = -0.25. The width of 0.2 keeps a slab in its own lane when
        // lanes are 0.25 apart.
        o.setPosition({laneX, 0, distance - rayRadius + 0.125f});
        o.addComponent<BoxCollider>().setSize({0.2f, 1, 0.25f});
        return o;
    }

    std::vector<Color> rayColors() {
        std::vector<Color> colors;
        for (const DebugRay& ray : debugDraw(world).rays()) colors.push_back(ray.color);
        return colors;
    }

    static constexpr Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kCyan{0, 1, 1, 1};
};

// With the enemy at (0.75, 0, 1), a shield of radius 0.25 at the origin is predicted at
// (0, 0, 1): the gap is exactly 0.75.
struct GapCase {
    float enemyRadius;
    const char* line;
};

void PrintTo(const GapCase& c, std::ostream* os) {
    *os << (c.enemyRadius == 0.5f ? "gap equal to both radii" : "gap wider than both radii");
}

class Interception : public LastEnemyPrediction, public testing::WithParamInterface<GapCase> {};

TEST_P(Interception, ZoomsWhenTheGapIsAtMostBothRadii) {
    Shield& shield = makeShield(0.4f, 0.25f);
    Enemy& enemy = makeEnemy("Last", {0.75f, 0, 1});
    auto& capsule = *enemy.object().getComponent<CapsuleCollider>();
    // Brings the capsule down to the height of the rays. With radius 0.5 or 0.49 it reaches from x
    // = 0.75 to 0.25 or 0.26, so it crosses the lane at x = 0.4 and neither of the others.
    capsule.setCenter({0, 0, 0});
    capsule.setRadius(GetParam().enemyRadius);
    world.frame(0);
    debugDraw(world).clear();
    log::Capture capture;
    shield.CheckLastTarget();
    EXPECT_THAT(capture.lines(), testing::ElementsAre(GetParam().line));
    // The start of the line is tested because the negative line also contains INTERSECT, after
    // NOT.
    const bool intersect = std::string(GetParam().line).starts_with("INTERSECT");
    EXPECT_EQ(zoomedOn(), intersect ? enemy.zoomCameraTarget.get() : nullptr);
    EXPECT_THAT(rayColors(), testing::ElementsAre(kGreen, kGreen, kRed));
}

// The shield's 0.25 plus 0.5 equals the gap of 0.75 and counts as a meeting; with 0.49 the sum is
// 0.74 and falls short.
INSTANTIATE_TEST_SUITE_P(Table, Interception,
                         testing::Values(GapCase{0.5f, "INTERSECT 0.75 DIST RAD 1:0.25 RAD 2: 0.5"},
                                         GapCase{0.49f,
                                                 "NOT INTERSECT 0.75 DIST RAD 1:0.25 RAD 2: 0.49"}),
                         CaseNamed());

// Ray lanes: 0 is the central ray, 1 and 2 the side rays at -x and +x.
struct Slab {
    int lane;
    float distance;
    bool enemy;
};

struct BlockCase {
    const char* name;
    std::vector<Slab> slabs;
    // True when a gap line was logged, be it INTERSECT or NOT INTERSECT. It is separate from
    // `drawsRays` because an enemy out of reach leaves the rays drawn but nothing to test, while a
    // blocking obstacle leaves neither.
    bool tested;
    bool drawsRays;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class Blocking : public LastEnemyPrediction, public testing::WithParamInterface<BlockCase> {};

TEST_P(Blocking, AnObstacleNearerThanTheFarthestEnemyHitEndsTheCheck) {
    const BlockCase& c = GetParam();
    constexpr float kRay = 0.25f;  // binary fractions all through, so equal faces meet exactly
    const float lanes[] = {0, -kRay, kRay};
    Shield& shield = makeShield(kRay, kRay);
    Enemy& enemy = makeEnemy("Last", {0, 0, 8});  // its own capsule stands above the rays
    int index = 0;
    for (const Slab& s : c.slabs) {
        const std::string name = (s.enemy ? "Armour " : "Crate ") + std::to_string(index++);
        slab(name, s.enemy ? kEnemyLayer : kObstacleLayer, lanes[s.lane], s.distance, kRay,
             s.enemy ? &enemy.object() : nullptr);
    }
    world.frame(0);
    // Slabs at one distance must be met at the very same distance.
    std::vector<float> met;
    for (const Slab& s : c.slabs) {
        RaycastHit hit;
        // The test's own ray starts where slab distances are measured from and reaches 4, far
        // enough to meet the slab at 3.5 that the shield is expected to miss.
        ASSERT_TRUE(physics::raycast(world, {{lanes[s.lane], 0, -kRay}, {0, 0, 1}}, hit, 4,
                                     maskOf({kEnemyLayer, kObstacleLayer}).value));
        ASSERT_NEAR(hit.distance, s.distance, 1e-4) << c.name;
        // Hits are stored in slab order, so met[i] belongs to slabs[i]. Two slabs meant to tie
        // must agree exactly, or rounding would decide which one counts as nearer.
        for (std::size_t i = 0; i < met.size(); ++i) {
            if (c.slabs[i].distance == s.distance) {
                ASSERT_EQ(met[i], hit.distance) << c.name;
            }
        }
        met.push_back(hit.distance);
    }
    debugDraw(world).clear();
    log::Capture capture;
    shield.CheckLastTarget();
    EXPECT_EQ(capture.contains("INTERSECT"), c.tested) << c.name;
    EXPECT_EQ(rayColors().size(), c.drawsRays ? 3u : 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Blocking,
    testing::Values(
        BlockCase{
            "an obstacle on a side ray nearer", {{0, 2.0f, true}, {2, 1.5f, false}}, false, false},
        BlockCase{
            "an obstacle at the same distance", {{0, 2.0f, true}, {2, 2.0f, false}}, true, true},
        BlockCase{"an obstacle behind", {{0, 2.0f, true}, {2, 2.5f, false}}, true, true},
        BlockCase{"an obstacle between two enemy hits",
                  {{0, 1.2f, true}, {1, 2.4f, true}, {2, 2.0f, false}},
                  false,
                  false},
        BlockCase{"the enemy beyond the look-ahead", {{0, 3.5f, true}}, false, true}),
    CaseNamed());

TEST_F(LastEnemyPrediction, AHeldShieldSeesNothingAndDrawsThreeGreenRays) {
    // Zero velocity is what marks the shield as held. The rays are still drawn, in the colour of a
    // ray that met nothing.
    Shield& shield = makeShield(0.3f, 0.3f, {0, 0, 0});
    makeEnemy("Last", {0, 0, 1});
    world.frame(0);
    debugDraw(world).clear();
    log::Capture capture;
    shield.CheckLastTarget();
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_THAT(rayColors(), testing::ElementsAre(kGreen, kGreen, kGreen));
}

TEST_F(LastEnemyPrediction, WithTwoEnemiesLeftOrInSlowMotionNothingHappens) {
    Shield& shield = makeShield(0.3f, 0.3f);
    Enemy& near = makeEnemy("Near", {0, 0, 1});
    near.object().getComponent<CapsuleCollider>()->setCenter({0, 0, 0});
    makeEnemy("Far", {5, 0, 5});
    world.frame(0);
    debugDraw(world).clear();
    log::Capture capture;
    shield.CheckLastTarget();
    // Takes away the first reason for doing nothing, leaving the zoom started below to hold the
    // check back. The log capture and the ray list span both calls.
    manager->_enemyCount = 1;
    Object& elsewhere = world.createObject("Elsewhere");
    Zoom::Activate(&elsewhere, true);
    shield.CheckLastTarget();
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(rayColors().empty());
}

TEST_F(LastEnemyPrediction, AnObstacleHitIsCyanAndAnEnemyFoundThroughItsParentIsTested) {
    constexpr float kRay = 0.3f;
    Shield& shield = makeShield(kRay, kRay);
    Enemy& enemy = makeEnemy("Last", {0, 0, 2.5f});
    slab("Armour", kEnemyLayer, 0, 2.0f, kRay, &enemy.object());
    // The crate is met at 2.5, behind the armour at 2.0, so it colours its ray without ending the
    // check.
    slab("Crate", kObstacleLayer, kRay, 2.5f, kRay);
    world.frame(0);
    debugDraw(world).clear();
    log::Capture capture;
    shield.CheckLastTarget();
    // The gap is measured to the enemy's own position with its own capsule's radius.
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string line = capture.lines()[0];
    EXPECT_THAT(line, testing::AllOf(testing::StartsWith("INTERSECT "),
                                     testing::EndsWith(" DIST RAD 1:0.3 RAD 2: 0.4")));
    // Skips the ten characters of INTERSECT and its space; stof stops at the next word. The gap of
    // about 0.3 is under the radii's sum of 0.7, hence the positive line.
    EXPECT_NEAR(std::stof(line.substr(10)), 0.3f, 1e-5);
    EXPECT_THAT(rayColors(), testing::ElementsAre(kRed, kGreen, kCyan));
}

// The last enemy stands straight ahead of a shield on course to strike it: only a strike that
// kills it is the final kill, and only that one starts the zoom.
struct StrikeCase {
    const char* name;
    int health;
    // Hits landed before the check. The coming strike is final when health minus hitsTaken is 1: 2
    // - 1 zooms, 3 - 1 does not.
    int hitsTaken;
    bool shieldHurtsIt;  // the shield's layer is one of its hit layers
    bool zooms;
};

void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.name; }

class LastStrike : public LastEnemyPrediction, public testing::WithParamInterface<StrikeCase> {};

TEST_P(LastStrike, ZoomsOnlyOnAStrikeThatKills) {
    const StrikeCase& c = GetParam();
    Shield& shield = makeShield(0.25f, 0.25f);
    Enemy& enemy = makeEnemy("Last", {0, 0, 1});
    enemy.object().getComponent<CapsuleCollider>()->setCenter({});
    enemy._health = c.health;
    if (!c.shieldHurtsIt) enemy._hitLayers = maskOf({kDebrisLayer});
    world.frame(0);
    // hitsTaken has to stay below health, or the enemy would be dead before the shield is asked;
    // the assertion guards that.
    for (int i = 0; i < c.hitsTaken; ++i) enemy.GetHit();
    ASSERT_FALSE(enemy._isDead);
    shield.CheckLastTarget();
    EXPECT_EQ(Zoom::isSlowMoActivated, c.zooms);
    EXPECT_EQ(zoomedOn(), c.zooms ? enemy.zoomCameraTarget.get() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LastStrike,
    testing::Values(StrikeCase{"a one-hit enemy", 1, 0, true, true},
                    StrikeCase{"a two-hit enemy", 2, 0, true, false},
                    StrikeCase{"a two-hit enemy struck once before", 2, 1, true, true},
                    StrikeCase{"a three-hit enemy struck once before", 3, 1, true, false},
                    StrikeCase{"an enemy the shield cannot hurt", 1, 0, false, false}),
    CaseNamed());

// A shield zooms in on the last enemy straight ahead and is removed (its lifetime, the view)
// before it gets there, or after the enemy has died another way.
struct MissCase {
    const char* name;
    bool zoomerIsLastThrow;
    bool lastThrowGoneBefore;  // another shield, the last throw, went during the zoom
    bool enemyDiedFirst;
    bool slowMotionAfter;
    int gameOvers;
};

void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }

class MissedZoom : public LastEnemyPrediction, public testing::WithParamInterface<MissCase> {};

// The zoom starts first, then the other shield or the enemy goes, and the zooming shield is
// removed last. The order matters because the outcome depends on what is left when the zoomer
// disappears.
TEST_P(MissedZoom, EndsSlowMotionWhileEnemiesStandAndLosesASpentLevel) {
    const MissCase& c = GetParam();
    int gameOvers = 0;
    auto token = std::make_shared<int>();
    GameManager::gameOverEvent.add([&gameOvers] { ++gameOvers; }, token);
    Shield& zoomer = makeShield(0.25f, 0.25f);
    zoomer._lastThrow = c.zoomerIsLastThrow;
    makeEnemy("Last", {0, 0, 1}).object().getComponent<CapsuleCollider>()->setCenter({});
    world.frame(0);
    zoomer.CheckLastTarget();
    ASSERT_TRUE(Zoom::isSlowMoActivated);
    if (c.lastThrowGoneBefore) {
        Shield& last = makeShield(0.25f, 0.25f, {20, 0, 0});
        last._lastThrow = true;
        last.SelfDestroy();
    }
    if (c.enemyDiedFirst) GameManager::EnemyIsDead();
    zoomer.SelfDestroy();
    world.frame(1.0f / 60);
    world.frame(1.0f / 60);
    EXPECT_EQ(Zoom::isSlowMoActivated, c.slowMotionAfter);
    EXPECT_EQ(gameOvers, c.gameOvers);
}

// A loss needs both a standing enemy and no throw left. In the second case the last throw is still
// to come, so there is no game over; in the third it went during the zoom, so there is one. After
// the kill nothing is lost and slow motion goes on.
INSTANTIATE_TEST_SUITE_P(
    Table, MissedZoom,
    testing::Values(MissCase{"the last throw short of its enemy", true, false, false, false, 1},
                    MissCase{"an earlier throw short of its enemy", false, false, false, false, 0},
                    MissCase{"an earlier throw short after the last throw went", false, true,
                             false, false, 1},
                    MissCase{"the last throw gone after the kill", true, false, true, true, 0}),
    CaseNamed());

}  // namespace
