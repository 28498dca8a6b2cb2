/*
 * Drives a PlayerController through aiming, releasing and throwing, partly with mouse and touch
 * input over stepped frames and partly by setting its aim fields and calling its methods directly.
 * Aim turns a camera ray into a target point, a direction and a drawn line; a release claims that
 * aim; Throw then spends one throw, raises throwEvent and empties the hand, which SpawnShield
 * refills while throws remain. The order matters, because Throw does nothing without a claimed
 * release. Most tests use a small world built by hand, and the last suite plays the shipped first
 * level. The count of throws is static, shared by the tests and the controller.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../case_named.h"
#include "game/GameState.h"
#include "game/play/CharacterAnimation.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerController.h"
#include "game/play/ScoreHandler.h"
#include "game/play/Shield.h"
#include "platform/input/screen.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/object_desc.h"
#include "platform/scene/world.h"
#include "platform/ui/pointer_blocker.h"
#include "game_fixture.h"
#include "progress_fixture.h"
#include "../scratch_dir.h"
#include "../test_world.h"

using namespace platform;

namespace {

// A layer index: walls carry it as it is, while the aim mask needs it as a bit, 1 << 6 = 64. Both
// must use the same layer or the aim rays pass through the walls.
constexpr int kObstacle = 6;

// A hero at the origin with a hand, a line and a held-shield template, over a floor, seen by a
// camera straight above.
class Hero : public testing::Test {
protected:
    // Builds the scene in an order the tests rely on: the controller's references, its shield
    // template and the count of throws are all set before the first frame. The floor's top lies at
    // y = 0, since its centre is at -0.1 and it is 0.2 thick.
    void SetUp() override {
        world.screen().resize(540, 960);
        world.addModule(std::make_unique<PhysicsWorld>(world));
        world.createObject("Game").addComponent<GameManager>();
        Object& camera = world.createObject("Camera");
        camera.setTag("MainCamera");
        camera.setPosition({0, 20, 0});
        camera.setRotation(Quat::euler(90, 0, 0));
        camera.addComponent<Camera>();
        Object& floor = world.createObject("Floor");
        floor.setPosition({0, -0.1f, 0});
        floor.addComponent<BoxCollider>().setSize({100, 0.2f, 100});

        Object& hero = world.createObject("Hero");
        Object& hand = world.createObject("Hand", &hero);
        hand.setLocalPosition({0.4f, 1, 0.3f});
        Object& line = world.createObject("Line", &hero);
        auto& renderer = line.addComponent<LineRenderer>();
        renderer.setEnabled(false);
        controller = &hero.addComponent<PlayerController>();
        controller->_shieldPivotPoint = &hand;
        controller->_modelTransform = &hero;  // the hero turns as a whole here
        controller->_lineRenderer = &renderer;
        controller->_aimLayers.value = 1 << kObstacle;
        controller->listShield.push_back(shieldTemplate());
        ScoreHandler::curNumberOfThrows = 4;
        // A frame of zero length lets the components run once without moving time. After it the
        // hero already holds a shield, which the tests read straight away.
        world.frame(0);
    }
    // The count of throws and the game events are static and outlive this world, so changes made
    // by one test could otherwise reach the next.
    void TearDown() override { resetGameState(); }

    std::shared_ptr<const Template> shieldTemplate() {
        // The type must be registered before find can return it for the description below. The
        // component is listed with no property values of its own.
        world.content().components().add<Shield>("Shield");
        ObjectDesc desc;
        desc.name = "Shield";
        desc.components.push_back({world.content().components().find("Shield"), {}});
        return std::make_shared<Template>("Shield", desc);
    }

    // `at` is the box's centre and `size` its full extent, so the near face lies half a depth
    // closer: a wall at z = 10.5 with depth 1 is hit at z = 10.
    Object& wall(Vec3 at, Vec3 size) {
        Object& w = world.createObject("Wall");
        w.setLayer(kObstacle);
        w.setPosition(at);
        w.addComponent<BoxCollider>().setSize(size);
        return w;
    }

    // A release of an aim along `direction`, as the mouse's release makes it.
    void releaseAimedAlong(Vec3 direction) {
        controller->throwDirection = direction;
        controller->_targetPoint = direction;  // any point the camera ray has hit
        // Claims the aim without throwing it: the shield leaves only when the test calls Throw.
        // The target point set above must not be zero, because a release with a zero target is
        // taken as not yet aimed and leaves the aim active.
        controller->_aimActivated = true;
        world.input().beginFrame();
        world.input().releaseMouse(0, {270, 700});
        world.frame(1.0f / 60);
    }

    // The camera ray through the screen point above `floorPoint`.
    Ray rayTo(Vec3 floorPoint) {
        Camera* camera = Camera::main(world);
        // Projecting to the screen and back gives the same kind of ray a pointer at that pixel
        // would. Only x and y are kept, as depth plays no part in a screen position.
        const Vec3 p = camera->worldToScreenPoint(floorPoint);
        return camera->screenPointToRay({p.x, p.y});
    }

    // The controller reads the equipped skin from the settings: the test's own, never the
    // player's.
    rebound_test::DataFolder data{"hero"};
    // Declared after `data`, so it is destroyed first and the folder is still there while the
    // world shuts down.
    rebound_test::TestWorld world;
    PlayerController* controller = nullptr;
};

// The target keeps the x and z where the ray reaches the floor and only its height becomes 0.2.
// Cutting the ray at that height instead would give z = 6 * 19.8 / 20 = 5.94, outside the
// tolerance. The direction stays unnormalized, 6 long here, and the line runs on past the pointer
// to the wall at 10.
TEST_F(Hero, AimTargetsThePointerOnTheThrowingPlaneAndDrawsToTheFirstObstacle) {
    wall({0, 0, 10.5f}, {4, 2, 1});  // face at z = 10
    controller->Aim(rayTo({0, 0, 6}));
    EXPECT_TRUE(controller->_lineRenderer->enabled());
    EXPECT_NEAR(controller->_targetPoint.z, 6, 1e-3);
    EXPECT_FLOAT_EQ(controller->_targetPoint.y, 0.2f);
    EXPECT_NEAR(controller->throwDirection.z, 6, 1e-3);
    EXPECT_FLOAT_EQ(controller->throwDirection.y, 0);
    const auto& points = controller->_lineRenderer->positions();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(distance(points[0], points[1]), 10, 1e-3);
    EXPECT_NEAR(controller->_lineMaterial->getVector("_mainTextureScale").x, 10, 1e-6);
}

// The side rays run one shield radius to each side of the central one; a side hit replaces the
// central distance only when it is more than 1 nearer.
struct SideCase {
    // The z of the side wall's near face, not of its centre.
    float sideWallZ;
    // The expected length, measured from the hero's axis to the point that was hit, not along the
    // side ray.
    float lineLength;
};

void PrintTo(const SideCase& c, std::ostream* os) {
    *os << "side wall at " << c.sideWallZ << ", line " << c.lineLength;
}

// Takes the world from Hero and the parameter from WithParamInterface, since Hero is a plain
// fixture that other tests use without one.
class AimSideRays : public Hero, public testing::WithParamInterface<SideCase> {};

TEST_P(AimSideRays, ShortenTheLineOnlyWhenMoreThanOneUnitNearer) {
    // The side rays run at x = -0.5 and 0.5. The central wall spans -0.3 to 0.3, so both miss it,
    // and the side wall spans -0.7 to -0.4, so only the left ray meets it.
    controller->_aimRayOffset = 0.5f;
    wall({0, 0, 10.5f}, {0.6f, 2, 1});                             // central: 10
    wall({-0.55f, 0, GetParam().sideWallZ + 0.5f}, {0.3f, 2, 1});  // only a side ray's
    controller->Aim(rayTo({0, 0, 6}));  // sets the direction the side offset follows
    controller->Aim(rayTo({0, 0, 6}));
    const auto& points = controller->_lineRenderer->positions();
    EXPECT_NEAR(distance(points[0], points[1]), GetParam().lineLength, 1e-3);
}

// In the first case the side hit is 10 - 9.51 = 0.49 nearer, so the line stays at 10. In the
// second it is at sqrt(79.46) = 8.91, which is 1.09 nearer, and the line is cut to that.
INSTANTIATE_TEST_SUITE_P(Table, AimSideRays,
                         testing::Values(SideCase{9.5f, 10},  // 9.51 from the origin: not enough
                                         SideCase{8.9f, std::sqrt(8.9f * 8.9f + 0.25f)}),
                         rebound_test::CaseNamed());

// Doubling, rounding and halving shows the steps: 3.26 gives 6.52, 7, then 3.5; 3.74 gives 7.48,
// 7, then 3.5; 3.76 gives 7.52, 8, then 4. The last two lie on either side of the 3.75 boundary.
TEST_F(Hero, TilingIsTheLineLengthToTheNearestHalf) {
    for (const auto& [faceZ, tiling] :
         {std::pair{3.26f, 3.5f}, std::pair{3.74f, 3.5f}, std::pair{3.76f, 4.0f}}) {
        Object& w = wall({0, 0, faceZ + 0.5f}, {4, 2, 1});
        controller->Aim(rayTo({0, 0, 2}));
        EXPECT_FLOAT_EQ(controller->_lineMaterial->getVector("_mainTextureScale").x, tiling);
        // Removed at once, because each wall stands in front of the next one and would stop the
        // following ray.
        world.destroyImmediate(w);
    }
}

// The target stays at zero, the value by which a later release knows that nothing has been aimed
// at.
TEST_F(Hero, AimWithoutAHitOnlyShowsTheLine) {
    controller->Aim({{0, 20, 0}, {0, 1, 0}});  // straight up: nothing there
    EXPECT_TRUE(controller->_lineRenderer->enabled());
    EXPECT_EQ(controller->_targetPoint, Vec3::zero());
}

TEST_F(Hero, TheLastThrowIsMarkedAndLeavesTheHandEmpty) {
    std::vector<bool> lastFlags;
    auto token = std::make_shared<int>();
    PlayerController::throwEvent->add([&](Vec3, Vec3, bool last) { lastFlags.push_back(last); },
                                      token);
    // With one throw left, Throw brings the count to 0 and must flag the event as the last.
    // SpawnShield then has nothing to hand out.
    ScoreHandler::curNumberOfThrows = 1;
    releaseAimedAlong({0, 0, 5});
    controller->Throw();
    EXPECT_EQ(ScoreHandler::curNumberOfThrows, 0);
    EXPECT_THAT(lastFlags, testing::ElementsAre(true));
    EXPECT_FALSE(controller->_shield);
    controller->SpawnShield();
    EXPECT_FALSE(controller->_shield);
}

// The aim (3, 0, 4) has length 5, so the event carries (0.6, 0, 0.8). The launch point is (0.3, 0,
// 0.4), on the aim line through the hero's axis and not at the hand itself, which is off to the
// side at (0.4, 1, 0.3) but equally far out.
TEST_F(Hero, TheShieldLeavesOnTheAimLineAsFarOutAsTheHand) {
    Vec3 direction, launch;
    auto token = std::make_shared<int>();
    PlayerController::throwEvent->add(
        [&](Vec3 d, Vec3 l, bool) {
            direction = d;
            launch = l;
        },
        token);
    releaseAimedAlong({3, 0, 4});
    controller->Throw();
    EXPECT_EQ(direction, Vec3(0.6f, 0, 0.8f));
    EXPECT_EQ(launch, Vec3(0.6f, 0, 0.8f) * 0.5f);  // the hand is 0.5 from the hero's axis
    EXPECT_EQ(ScoreHandler::curNumberOfThrows, 3);
}

// Releases wait in a queue, each with the direction it had when released, so changing
// throwDirection afterwards does not alter them. SpawnShield runs between the throws because each
// one empties the hand. The third Throw finds the queue empty, so only two of the four throws are
// spent.
TEST_F(Hero, EachReleaseMomentThrowsTheAimOfTheOldestReleaseWaiting) {
    std::vector<Vec3> directions;
    auto token = std::make_shared<int>();
    PlayerController::throwEvent->add([&](Vec3 d, Vec3, bool) { directions.push_back(d); },
                                      token);
    releaseAimedAlong({1, 0, 0});
    releaseAimedAlong({0, 0, 1});
    controller->throwDirection = {-1, 0, 0};  // a third drag under way
    controller->Throw();
    controller->SpawnShield();
    controller->Throw();
    controller->SpawnShield();
    controller->Throw();  // the third has not been released
    EXPECT_THAT(directions, testing::ElementsAre(Vec3(1, 0, 0), Vec3(0, 0, 1)));
    EXPECT_EQ(ScoreHandler::curNumberOfThrows, 2);
}

// The count is still 1 after the release, because only Throw lowers it. The waiting release must
// therefore be counted against it, or a second aim could start for a throw that is already
// promised.
TEST_F(Hero, APressCannotAimAThrowThatAReleaseHasClaimed) {
    ScoreHandler::curNumberOfThrows = 1;
    releaseAimedAlong({0, 0, 1});
    world.input().beginFrame();
    world.input().pressMouse(0, {270, 700});
    world.frame(1.0f / 60);
    EXPECT_FALSE(controller->_aimActivated);
}

// What leaves a release moment with no shield to throw: nothing is spent and nothing flies.
struct NothingToThrow {
    const char* name;
    // Whether an aim is released before `arrange` runs.
    bool released;
    // Changes the world between the release and the Throw call, the gap in which a claimed throw
    // can lose its shield or its purpose.
    void (*arrange)(World& world, PlayerController& hero);
};

void PrintTo(const NothingToThrow& c, std::ostream* os) {
    *os << c.name;
}

class ReleaseMoment : public Hero, public testing::WithParamInterface<NothingToThrow> {};

TEST_P(ReleaseMoment, WithNothingToThrowSpendsNothing) {
    int raised = 0;
    auto token = std::make_shared<int>();
    PlayerController::throwEvent->add([&](Vec3, Vec3, bool) { ++raised; }, token);
    // Taken before `arrange`, which may remove the shield. That case uses destroy, not
    // destroyImmediate, and no frame runs before the last check reads this pointer.
    Shield* held = controller->_shield->getComponent<Shield>();
    if (GetParam().released) releaseAimedAlong({0, 0, 1});
    GetParam().arrange(world, *controller);
    controller->Throw();
    // Still the 4 set by SetUp.
    EXPECT_EQ(ScoreHandler::curNumberOfThrows, 4);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(held->_curLifeTime, 0) << "the held shield was launched";
}

// The first case calls Throw with no release waiting. In the others a release has been claimed,
// but the held shield is removed or the game is decided before the throw.
INSTANTIATE_TEST_SUITE_P(
    Table, ReleaseMoment,
    testing::Values(
        NothingToThrow{"NoRelease", false, [](World&, PlayerController&) {}},
        NothingToThrow{"HeldShieldRemoved", true,
                       [](World& world, PlayerController& hero) { world.destroy(*hero._shield); }},
        NothingToThrow{"LastEnemyDown", true,
                       [](World&, PlayerController&) { GameManager::EnemyIsDead(); }},
        NothingToThrow{"Won", true,
                       [](World&, PlayerController&) { GameManager::levelCompletedEvent.raise(); }},
        NothingToThrow{"Lost", true, [](World&, PlayerController&) { GameManager::GameOver(); }}),
    rebound_test::CaseNamed());

TEST_F(Hero, APressOnTheInterfaceDoesNotAimButOneOnTheLevelDoes) {
    Object& button = world.createObject("Button");
    // The blocker covers the pixels from 0 to 100 on both axes, so the press at (50, 50) falls on
    // it and the one at (270, 700) does not.
    button.addComponent<PointerBlocker>().rect = {0, 0, 100, 100};
    world.input().beginFrame();
    world.input().pressMouse(0, {50, 50});
    world.frame(1.0f / 60);
    EXPECT_FALSE(controller->_aimActivated);

    // The button is let go in a frame of its own, so the next press counts as a new one.
    world.input().beginFrame();
    world.input().releaseMouse(0, {50, 50});
    world.frame(1.0f / 60);
    world.input().beginFrame();
    world.input().pressMouse(0, {270, 700});
    world.frame(1.0f / 60);
    EXPECT_TRUE(controller->_aimActivated);
    EXPECT_NE(controller->_targetPoint, Vec3::zero());  // aimed in the same frame
}

TEST_F(Hero, OnlyTheFirstTouchAimsAndTheLiftThrows) {
    Input& input = world.input();
    input.beginFrame();
    input.touchDown(7, {270, 700});
    world.frame(1.0f / 60);
    EXPECT_TRUE(controller->_aimActivated);
    input.beginFrame();
    // The second finger lands in the same frame as the first one moves, so the controller has to
    // tell them apart by id: following finger 8 would aim at the corner.
    input.touchDown(8, {10, 10});  // a second finger is ignored
    input.touchMove(7, {300, 720});
    world.frame(1.0f / 60);
    const Vec3 aimed = controller->_targetPoint;
    EXPECT_NE(aimed, Vec3::zero());
    input.beginFrame();
    // Lifting the finger that started the aim ends it, just as a mouse release does.
    input.touchUp(7, {300, 720});
    world.frame(1.0f / 60);
    EXPECT_FALSE(controller->_aimActivated);
}

TEST_F(Hero, WithNoThrowsLeftATouchFallsBackToTheMouseRulesAndCannotAim) {
    ScoreHandler::curNumberOfThrows = 0;
    world.input().beginFrame();
    // Both a touch and a mouse press arrive in one frame, so either path could start an aim; with
    // no throws left, neither may.
    world.input().touchDown(1, {270, 700});
    world.input().pressMouse(0, {270, 700});
    world.frame(1.0f / 60);
    EXPECT_FALSE(controller->_aimActivated);
}

// The aim is switched on by hand while the target is still zero, as after a press whose ray has
// met nothing. There is no direction to throw in, so the release is passed over and the drag goes
// on.
TEST_F(Hero, AReleaseBeforeAnyHitKeepsAiming) {
    controller->_aimActivated = true;
    world.input().beginFrame();
    world.input().releaseMouse(0, {270, 700});
    world.frame(1.0f / 60);
    EXPECT_TRUE(controller->_aimActivated);
}

TEST_F(Hero, AHeldShieldWaitsInTheHand) {
    ASSERT_TRUE(controller->_shield);
    EXPECT_EQ(controller->_shield->parent(), controller->_shieldPivotPoint.get());
    // The hero stands unturned at the origin, so the hand's local position is also its world
    // position, and the shield sits on it with no offset.
    EXPECT_EQ(controller->_shield->position(), Vec3(0.4f, 1, 0.3f));
}

}  // namespace

// The shipped hero on the first level: a tap at any moment of a throw's follow-through (after the
// shield has left) either throws again or is dropped, and never leaves the hero stuck in the
// throw with no way to throw again. `afterRelease` is seconds after the first shield left.
class ShippedHero : public testing::TestWithParam<float> {};

// Times the second tap from the moment the count drops, not from the first tap, so each parameter
// falls at the same point of the follow-through however long the wind-up takes.
TEST_P(ShippedHero, ATapDuringTheFollowThroughNeverStopsTheThrows) {
    const rebound_test::ScratchDir data("rebound-hero-tap");
    auto world = rebound_test::shippedWorld(data.path());
    world->screen().resize(540, 960);
    ASSERT_TRUE(world->scenes().loadSceneNow(0));
    rebound_test::runFor(*world, 0.5f);
    auto heroes = world->findComponents<PlayerController>();
    ASSERT_EQ(heroes.size(), 1u);
    PlayerController& hero = *heroes[0];
    // To the right wall: on the first level that wins nothing.
    Camera* camera = Camera::main(*world);
    ASSERT_TRUE(camera);
    const Vec3 p = camera->worldToScreenPoint(hero.object().position() + Vec3{3, 0, 0});
    const Vec2 aim{p.x, p.y};
    // Press and release each get their own input frame, so the hero aims in the first and claims
    // the throw in the second.
    const auto tap = [&] {
        world->input().beginFrame();
        world->input().pressMouse(0, aim);
        world->frame(1.0f / 60);
        world->input().beginFrame();
        world->input().releaseMouse(0, aim);
        world->frame(1.0f / 60);
    };
    const int budget = ScoreHandler::curNumberOfThrows;
    tap();
    // The shield leaves some frames after the release, so this waits for the count to fall, for at
    // most 120 frames or 2 seconds.
    for (int frame = 0; frame < 120 && ScoreHandler::curNumberOfThrows == budget; ++frame)
        world->frame(1.0f / 60);
    ASSERT_EQ(ScoreHandler::curNumberOfThrows, budget - 1) << "the first throw left the hand";
    rebound_test::runFor(*world, GetParam());
    tap();
    // Time for a throw started by the second tap to play out, so that a hero still throwing
    // afterwards is stuck and not merely busy.
    rebound_test::runFor(*world, 2);
    ASSERT_TRUE(hero._animation);
    EXPECT_FALSE(hero._animation->IsThrow()) << "the hero stands in the throw";
    // Ready again, the hero throws once more.
    const int left = ScoreHandler::curNumberOfThrows;
    // The count is read afresh just before this tap, because the one in the follow-through may
    // have spent a throw or been dropped.
    tap();
    rebound_test::runFor(*world, 1);
    EXPECT_EQ(ScoreHandler::curNumberOfThrows, left - 1);
}

INSTANTIATE_TEST_SUITE_P(TapTimes, ShippedHero, testing::Values(0.05f, 0.2f, 0.26f, 0.29f, 0.4f),
                         rebound_test::CaseNamed());
