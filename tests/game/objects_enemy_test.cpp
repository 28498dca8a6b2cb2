/*
 * Exercises enemies in two settings: built in code, where contacts go straight to the collision
 * callback, and loaded from the shipped scenes, where the physics then moves the bodies. One part
 * follows health, death, layers and the camera zoom, another checks rest and the fall after a
 * knock-out, and the patrol tests place walkers and way points and read heading, animation flags
 * and log lines. Enemies share the game manager's count and the zoom's static slow-motion flag, so
 * the order of deaths decides which one zooms.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/objects/Enemy.h"
#include "game/play/CharacterAnimation.h"
#include "game/play/PlayerController.h"
#include "game_fixture.h"
#include "objects_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/queries.h"
#include "platform/scene/scene_manager.h"
#include "progress_fixture.h"

using namespace platform;
using namespace rebound_test;

namespace {

class Enemies : public LevelObjects {
protected:
    // Needs no physics step, so one shield body can strike several times within the same frame.
    void hitByShield(Enemy& enemy) { enemy.onCollisionEnter(touchBy(shield, {0, 0, 20})); }
    // Holds only if the whole subtree is on the layer; a single bone left behind makes it false.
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
    // Has to be set before the first frame: the current health checked below is counted down from
    // this 3, not from the value makeEnemy left.
    enemy._health = 3;
    world.frame(0.02f);
    const auto& bones = enemy._animation->_ragdollColliders;
    ASSERT_EQ(bones.size(), 2u);
    EXPECT_FALSE(bones[0]->enabled()) << "the ragdoll waits with its colliders off";

    // Two hits take 3 down to 1, so the enemy still counts as alive and its capsule still
    // collides.
    hitByShield(enemy);
    hitByShield(enemy);
    EXPECT_EQ(enemy._curHealth, 1);
    EXPECT_FALSE(enemy._isDead);
    EXPECT_TRUE(enemy._collider->enabled());
    EXPECT_EQ(manager->EnemyCount(), 1);

    hitByShield(enemy);
    EXPECT_TRUE(enemy._isDead);
    EXPECT_EQ(manager->EnemyCount(), 0);
    // Death swaps the roles: the capsule goes off and the root body turns kinematic, while the
    // bones get their colliders and stop being kinematic, so the physics now moves them.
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
    // 0.28 + 0.04 = 0.32 s of game time, just past the 0.3 s delay.
    play(0.04f);
    EXPECT_TRUE(allOnLayer(enemy.object(), kNoCollisionLayer));

    // Neither a contact nor a direct call may count a dead enemy again, or the count would drop to
    // -1.
    hitByShield(enemy);
    enemy.GetHit();
    EXPECT_EQ(manager->EnemyCount(), 0) << "the dead die once";
}

TEST_F(Enemies, OnlyBodiesOfTheHitLayersHurt) {
    Enemy& enemy = makeEnemy("Guard", {0, 0, 0});
    // The crate is on layer 10 and the hit mask holds layer 3 alone. The shield strikes with the
    // same velocity afterwards and kills, so the layer makes the difference.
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
    // This body sits on an inactive object, so the list holds four entries, the enemy's own body
    // and its three bones, not five.
    Object& stored = world.createObject("Stored", &enemy.object());
    stored.addComponent<Rigidbody>();
    stored.setActive(false);
    world.frame(0.02f);
    ASSERT_EQ(enemy.ragdollRigidbodies.size(), 4u);
    EXPECT_EQ(enemy.ragdollRigidbodies[0].get(), enemy._rigidBody.get());
    // Entry 0 is the root's body, hence the offset of one against the animation's own list of
    // bones.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(enemy.ragdollRigidbodies[i + 1].get(),
                  enemy._animation->_ragdollRigidbodies[i].get());
}

TEST_F(Enemies, OfTwoKilledInOneStepOnlyTheSecondStartsTheZoomOnItsOwnTarget) {
    Enemy& first = makeEnemy("First", {-2, 0, 0});
    Enemy& second = makeEnemy("Second", {2, 0, 0});
    world.frame(0.02f);
    // The count goes 2, 1, 0 with no frame in between, and only the hit that brings it to 0 may
    // zoom.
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
    // Slow motion is already on when the last enemy dies, so the view must stay on this object.
    // The close camera's priority of 0 below shows that this zoom went to the panorama camera.
    Zoom::Activate(&elsewhere, true);
    hitByShield(enemy);
    EXPECT_TRUE(enemy._isDead);
    EXPECT_EQ(zoomedOn(), &elsewhere);
    EXPECT_EQ(closeCamera->priority, 0);
}

// A standing enemy of the shipped content, left alone: once its body has come to rest it
// sleeps, and its idle animation moves neither it nor its bones' bodies.
TEST(IdleEnemies, AStandingEnemySleepsAndItsObjectStaysPut) {
    rebound_test::DataFolder data{"idle-enemy"};
    auto world = rebound_test::shippedWorld(data.path());
    // Scene 0 brings the game manager, so it is loaded before the level.
    ASSERT_TRUE(world->scenes().loadSceneNow(0));
    ASSERT_TRUE(world->scenes().loadSceneNow(world->content().buildIndexOf("Classic_Level_1_1")));
    // Gives the bodies time to settle and fall asleep before their pose is recorded.
    rebound_test::runFor(*world, 3);
    const auto enemies = world->findComponents<Enemy>();
    ASSERT_FALSE(enemies.empty());
    for (Enemy* enemy : enemies) {
        // Patrolling enemies are expected to move, so the checks are for standing ones alone.
        if (enemy->_movableEnemy) continue;
        // An unchanged version half a second later is taken as proof that nothing touched the
        // pose, not even by a tiny amount.
        const std::uint64_t pose = enemy->object().poseVersion();
        rebound_test::runFor(*world, 0.5f);
        EXPECT_TRUE(enemy->_rigidBody->isSleeping()) << enemy->object().path();
        EXPECT_EQ(enemy->object().poseVersion(), pose) << enemy->object().path();
        for (const auto& bone : enemy->_animation->_ragdollRigidbodies)
            if (bone) {
                EXPECT_TRUE(bone->isSleeping()) << bone->object().path();
            }
    }
}

// --- knocked out in the shipped levels

// Every level of the build list with its real enemies: each one, struck by a shield, is down
// within a second of game time (slow motion included): hips, chest and head below the knees
// of a standing body (an arm may rest higher, on the body's side), its head fallen the way the
// shield flew
// and its knees and elbows folding on the way down. The shield comes from where the hero stands,
// or, where a wall stands closer than a body's length that way, from the side with the most floor.
// Hemmed in by walls on every side (a bunker), it slumps against one: hips on the floor, head low.
class KnockedOut : public testing::TestWithParam<int> {
protected:
    // These limits are compared with world heights, so they presume a floor at y = 0.
    static constexpr float kKneeHeight = 0.47f;
    static constexpr float kBodyLength = 2.0f;
    static constexpr float kHipHeight = 0.92f;

    void SetUp() override {
        world = rebound_test::shippedWorld(data.path());
        // The start-up scene brings the game manager, whose count makes the last death zoom.
        ASSERT_TRUE(world->scenes().loadSceneNow(0));
        world->frame(0);
        ASSERT_TRUE(world->scenes().loadSceneNow(GetParam()));
        playFor(0.5f);  // walkers are under way, mid-stride
    }
    // Runs until game time has advanced by the given seconds, not for a fixed number of frames. In
    // slow motion a frame advances it by less, so eachFrame is called more often for the same
    // span.
    void playFor(
        float seconds, const std::function<void()>& eachFrame = [] {}) {
        const double until = world->time().time + seconds;
        while (world->time().time < until) {
            world->frame(1.0f / 60);
            eachFrame();
        }
    }
    // Casts from half a unit above the given point against obstacles alone. The result is capped
    // at kBodyLength, so 2 means that no wall was found within that distance.
    float roomToward(Vec3 from, Vec3 direction) {
        RaycastHit hit;
        const int walls = 1 << kObstacleLayer;
        return physics::raycast(*world, {from + Vec3{0, 0.5f, 0}, direction}, hit, kBodyLength,
                                walls)
                   ? hit.distance
                   : kBodyLength;
    }
    // The way to strike and whether the body has room to lie down that way.
    std::pair<Vec3, bool> strikeDirection(const Object& enemy, const Object* hero) {
        const Vec3 at = enemy.position();
        // Without a hero the blow is taken to come from 3 units back along -z, which gives +z. The
        // height difference is dropped in the next step, so the blow is level.
        const Vec3 from = hero ? hero->position() : at - Vec3{0, 0, 3};
        Vec3 best = normalize(Vec3{at.x - from.x, 0, at.z - from.z});
        float room = roomToward(at, best);
        // Searches eight directions, 45 degrees apart, only while the best one is too short, and
        // changes only for a strictly longer one. Starting with 1.2, a side with the full 2 wins
        // and ends the search; where none reaches 2, the longest is kept and the returned flag is
        // false.
        for (int step = 0; step < 8 && room < kBodyLength; ++step) {
            const Vec3 d = Quat::euler(0, 45.0f * step, 0) * Vec3::forward();
            if (const float r = roomToward(at, d); r > room) room = r, best = d;
        }
        return {best, room >= kBodyLength};
    }
    // Degrees between a limb's lower part and its upper part (the knee's or the elbow's bend).
    static float bend(const Object& lower) {
        const Vec3 upper = lower.parent()->rotation() * Vec3::up();
        return std::acos(std::clamp(dot(upper, lower.rotation() * Vec3::up()), -1.0f, 1.0f)) *
               kRad2Deg;
    }

    rebound_test::DataFolder data{"knocked-out"};
    std::unique_ptr<World> world;
};

TEST_P(KnockedOut, EveryEnemyIsBelowKneeHeightWithinASecondFallenAwayFromTheBlow) {
    const Object* hero = nullptr;
    for (const auto& root : world->activeScene().roots())
        if (root->getComponent<PlayerController>()) hero = root.get();
    const auto enemies = world->findAllWithTag("Enemy");
    ASSERT_FALSE(enemies.empty()) << world->scenes().activeSceneName();
    Object& shield = world->createObject("Shield");
    shield.setLayer(kShieldLayer);
    // The enemies are struck one after the other in the same running level, and each gets its own
    // second to fall.
    for (Object* target : enemies) {
        Enemy& enemy = *target->getComponent<Enemy>();
        const auto [toward, roomToLie] = strikeDirection(*target, hero);
        // One unit back against the blow, so the line from the shield to the enemy is the chosen
        // direction.
        shield.setPosition(target->position() - toward);
        const Object& head = *target->find("Model/Pelvis/Chest/Head");
        const Vec3 headBefore = head.position();
        Collision touch;
        touch.gameObject = touch.transform = &shield;
        touch.relativeVelocity = -toward * 12;
        // Read before the blows, because the death itself lowers the count.
        const bool last = GameManager::current && GameManager::current->EnemyCount() == 1;
        // A tough enemy takes a blow for each point of its health.
        for (int blow = 0; blow < enemy._health; ++blow) enemy.onCollisionEnter(touch);
        ASSERT_TRUE(enemy._isDead) << world->scenes().activeSceneName() << " " << target->name();
        EXPECT_EQ(Zoom::isSlowMoActivated, last) << "the last one falls in slow motion";
        // Keeps the largest bend of either side over all frames, since a limb can fold on the way
        // down and lie straight again at the end.
        float knees = 0, elbows = 0;
        playFor(1.0f, [&] {
            for (const char* shin : {"Model/Pelvis/Left Leg/Shin", "Model/Pelvis/Right Leg/Shin"})
                knees = std::max(knees, bend(*target->find(shin)));
            for (const char* forearm :
                 {"Model/Pelvis/Chest/Left Arm/Forearm", "Model/Pelvis/Chest/Right Arm/Forearm"})
                elbows = std::max(elbows, bend(*target->find(forearm)));
        });
        const std::string name = world->scenes().activeSceneName() + " " + target->name();
        if (roomToLie) {
            for (const char* trunk :
                 {"Model/Pelvis", "Model/Pelvis/Chest", "Model/Pelvis/Chest/Head"})
                EXPECT_LT(target->find(trunk)->getComponent<Rigidbody>()->worldCenterOfMass().y,
                          kKneeHeight)
                    << name << ": " << trunk << " still stands";
        } else {
            EXPECT_LT(target->find("Model/Pelvis")->position().y, kKneeHeight) << name;
            EXPECT_LT(head.position().y, kHipHeight) << name << ": slumped";
        }
        // Only the head's movement along the blow counts: 1 unit at 60 degrees to it gives 0.5 and
        // fails, 0.8 straight along it passes.
        EXPECT_GT(dot(head.position() - headBefore, toward), 0.6f)
            << name << ": the head falls the way the shield flew";
        EXPECT_GT(knees, 40) << name << ": the legs fold at the knee";
        EXPECT_GT(elbows, 60) << name << ": the arms fold at the elbow (35 degrees standing)";
    }
}

// Every level scene of the build list (after the start-up scene and the menu).
INSTANTIATE_TEST_SUITE_P(Levels, KnockedOut,
                         testing::Range(2, rebound_test::shippedContent()->sceneCount()),
                         [](const auto& info) {
                             // Test names must be unique and free of spaces and punctuation, so
                             // the build index serves: 2 becomes BuildIndex2. The range stops
                             // before the scene count, which makes the last scene the last case.
                             return "BuildIndex" + std::to_string(info.param);
                         });

// --- patrols

class Patrols : public Enemies {
protected:
    // The list has to be filled before the first frame, in which the route is checked. The
    // walker's first target is the second way point, and the tests below place their points
    // accordingly.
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

// Makes GoogleTest print a failing case by its name instead of as raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

// Patrols is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Routes : public Patrols, public testing::WithParamInterface<RouteCase> {};

TEST_P(Routes, ARouteWithAPointInReachOfEveryWayPointIsRefusedAtStart) {
    const RouteCase& c = GetParam();
    // Starts well off the route, so a walker that accepts it has to turn, while one that refuses
    // keeps its identity rotation.
    Enemy& enemy = walker(c.points, {5, 0, 5});
    log::Capture capture;
    world.frame(0.02f);
    // The moving flag is set in both cases; a refusal shows in the log and in the missing turn.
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
    // With no target to steer by, this heading must survive the frames exactly.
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
    // Near 0.316 the squares of neighbouring floats lie about 2.5 float steps of 0.1f apart, so an
    // exact root need not exist and is checked. For the same reason the next float up is already
    // out of reach.
    ASSERT_EQ(x * x, 0.1f);
    for (const float offset : {x, std::nextafter(x, 1.0f)}) {
        SCOPED_TRACE(offset);
        // The tested offset goes to the second way point, the walker's first target; the other two
        // are 3 units away and cannot be reached by accident.
        Enemy& enemy = walker({{-3, 0, 0}, {offset, 0, 0}, {0, 0, 3}});
        log::Capture capture;
        world.frame(0.02f);
        EXPECT_EQ(capture.contains(" NAME Walker"), offset == x);
        // The walker and its points go before the next pass, whose walker has the same name and
        // would match the same log text.
        world.destroy(enemy.object());
        for (const auto& point : enemy._moveTargets) world.destroy(*point);
        world.frame(0.02f);
    }
}

struct TurnCase {
    float degrees;
    bool turns;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.degrees << " degrees"; }

class Turns : public Patrols, public testing::WithParamInterface<TurnCase> {};

// Standing on its first target and facing +z, the walker finds its next target at the angle.
TEST_P(Turns, ATargetBehindStartsATurnInPlace) {
    const TurnCase& c = GetParam();
    // The direction whose angle to +z comes out as exactly the asked float, in the patrol's sums.
    const auto angleOf = [](Vec3 v) {
        return std::acos(std::clamp(v.z / std::sqrt(sqrLength(v)), -1.0f, 1.0f)) * kRad2Deg;
    };
    Vec3 direction{std::sin(c.degrees * kDeg2Rad), 0, std::cos(c.degrees * kDeg2Rad)};
    // Rounding can leave the angle slightly off, so z moves one float at a time, down to widen the
    // angle and up to narrow it. The bound of 64 ends the search if the value cannot be hit, and
    // the assertion below then reports it.
    for (int i = 0; i < 64 && angleOf(direction) != c.degrees; ++i)
        direction.z = std::nextafter(direction.z, angleOf(direction) < c.degrees ? -1.0f : 1.0f);
    ASSERT_EQ(angleOf(direction), c.degrees);

    // The walker stands on its first target, so the first frame counts it as reached and picks the
    // point 3 units out in the tested direction.
    Enemy& enemy = walker({{0, 0, -4}, {0, 0, 0}, direction * 3});
    log::Capture capture;
    world.frame(0.02f);
    // Confirms that the way point was reached while the walker still faced +z; otherwise the angle
    // tested next would be a different one.
    ASSERT_TRUE(capture.contains(" FORWARD (0.00, 0.00, 1.00) NAME Walker"));
    EXPECT_EQ(enemy._animation->isTurning, c.turns) << c.degrees;
}

// The limit itself does not turn: at 145 degrees the walker just steers, at 146 it starts the
// turn.
INSTANTIATE_TEST_SUITE_P(Table, Turns,
                         testing::Values(TurnCase{90, false}, TurnCase{144, false},
                                         TurnCase{145, false}, TurnCase{146, true},
                                         TurnCase{180, true}),
                         CaseNamed());

TEST_F(Patrols, WhileATurnPlaysItTestsTheReachButDoesNotSteer) {
    // The target after the origin lies straight behind, at 180 degrees, so the first frame starts
    // a turn.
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

    // Ends the turn by hand. The route has wrapped round to its first point, (0, 0, -4), which
    // lies towards -z from here as well.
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
        // Putting the walker on its target stands in for the walk: even legs arrive at z = 4 and
        // must head back to -z, odd ones at the origin and must head to +z.
        enemy.object().setPosition(leg % 2 == 0 ? Vec3{0, 0, 4} : Vec3{0, 0, 0});
        play(0.04f);
        // Each new target is a half turn away, beyond the 145 degree limit, so steering resumes
        // only once the turn is ended.
        enemy._animation->TurnEnd();
        play(0.5f);
        const Vec3 back = leg % 2 == 0 ? Vec3{0, 0, -1} : Vec3{0, 0, 1};
        EXPECT_NEAR(dot(enemy.object().forward(), back), 1, 1e-3) << "leg " << leg;
    }
    // One line for each arrival and none besides: four legs, four lines.
    EXPECT_EQ(capture.lines().size(), 4u);
}

}  // namespace
