#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/play/Shield.h"
#include "shield_fixture.h"

using namespace platform;
using namespace rebound_test;

namespace {

constexpr float kFlyHeight = 0.75f;
// A frame as long as a physics step, in play and (as the zoom shortens the step) in slow motion.
constexpr float kFrame = 0.02f;

// A walled room, 12 by 12, with the last throw's shield thrown from its middle along +z, at
// whatever stands between it and the far wall.
class ShieldPushing : public LevelObjects {
protected:
    ShieldPushing() {
        wall("Far", {0, 0, 6.5f}, {14, 2, 1});
        wall("Near", {0, 0, -6.5f}, {14, 2, 1});
        wall("East", {6.5f, 0, 0}, {1, 2, 14});
        wall("West", {-6.5f, 0, 0}, {1, 2, 14});
        GameManager::gameOverEvent.add([this] { ++gameOvers; }, token);
    }

    void wall(const std::string& name, Vec3 at, Vec3 size) {
        Object& o = world.createObject(name);
        o.setLayer(kObstacleLayer);
        o.setPosition({at.x, kFlyHeight, at.z});
        o.addComponent<BoxCollider>().setSize(size);
    }

    // A crate as its template makes it: a loose box that slides on the floor.
    Object& makeCrate(Vec3 at) {
        Object& o = makeBody("Crate", kInteractiveLayer, at);
        auto& body = *o.getComponent<Rigidbody>();
        body.setMass(2);
        body.setDrag(2);
        body.setConstraints(Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
        auto& box = o.addComponent<BoxCollider>();
        box.setSize({0.9f, 0.9f, 0.9f});
        box.setCenter({0, 0.45f, 0});
        return o;
    }

    // An enemy whose body slides when shoved, as the enemy template's does.
    Enemy& makeStandingEnemy(int health, Vec3 at) {
        Enemy& enemy = makeEnemy("Guard", at);
        enemy._health = health;
        Rigidbody& body = *enemy._rigidBody;
        body.setDrag(20);
        body.setConstraints(Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
        return enemy;
    }

    // The shield as its template makes it, held at the room's middle until thrown.
    Shield& throwShield() {
        Shield& shield = makeShield(world, {});
        flyAsTheTemplate(shield);
        shield._enemyLayer = maskOf({kEnemyLayer});
        world.frame(0);
        shield.Throw({0, 0, 1}, {0, 0, 0}, true);
        return shield;
    }

    struct Flight {
        float path = 0;                   // how far it flew within its lifetime
        float time = 0;                   // how long it flew within its lifetime
        std::optional<double> goneAfter;  // game seconds from the throw to its removal
        bool slowMotion = false;          // slow motion ran at some moment
        bool zoomedOnASurvivor = false;   // while `watched` had health for more than one hit
    };

    // Frames of one physics step each, so that a zoom is seen before the strike it looks
    // ahead to, until the shield is gone, or until long after it should have been.
    Flight fly(Shield& shield, const Enemy* watched = nullptr) {
        Flight flight;
        const double thrown = world.time().time;
        const Ref<Object> object(&shield.object());
        const float lifeTime = shield._lifeTime;  // read before the shield goes
        Vec3 at = shield.object().position();
        while (world.time().time - thrown < lifeTime + Shield::kLifetimeGrace + 3) {
            world.frame(kFrame);
            flight.slowMotion = flight.slowMotion || Zoom::isSlowMoActivated;
            if (watched && Zoom::isSlowMoActivated && !watched->_isDead && watched->_curHealth > 1)
                flight.zoomedOnASurvivor = true;
            if (!object) {
                flight.goneAfter = world.time().time - thrown;
                break;
            }
            const Vec3 now = object->position();
            if (world.time().time - thrown <= lifeTime) {
                flight.path += distance(at, now);
                flight.time = static_cast<float>(world.time().time - thrown);
            }
            at = now;
        }
        return flight;
    }

    std::shared_ptr<int> token = std::make_shared<int>();
    int gameOvers = 0;
};

// Shoving a crate, or an enemy that its strike did not kill, against the far wall, the shield
// turns away from it at its speed, and is gone within its lifetime and the grace: lost, or won
// when a later strike kills the enemy. A strike the enemy survives is never zoomed in on.
struct PinCase {
    const char* name;
    bool crate;  // else an enemy that takes two hits
};

void PrintTo(const PinCase& c, std::ostream* os) { *os << c.name; }

class ShieldPinning : public ShieldPushing, public testing::WithParamInterface<PinCase> {};

TEST_P(ShieldPinning, KeepsItsSpeedAndIsGoneWithinItsLifetimeAndTheGrace) {
    const PinCase& c = GetParam();
    Enemy* enemy = nullptr;
    Object* pushed = nullptr;
    if (c.crate) {
        pushed = &makeCrate({0, 0, 4.5f});
        makeEnemy("Outside", {-10, 0, 0});  // it stands, so the level is not won
    } else {
        enemy = &makeStandingEnemy(2, {0, 0, 4.8f});
        pushed = &enemy->object();
    }
    Shield& shield = throwShield();
    const float speed = shield._speed, lifeTime = shield._lifeTime;  // the shield goes in flight
    const Vec3 before = pushed->position();
    const Flight flight = fly(shield, enemy);
    EXPECT_GT(pushed->position().z, before.z + 0.3f) << "it was shoved toward the wall";
    EXPECT_GT(flight.path, 0.9f * speed * flight.time) << "it crawled";
    ASSERT_TRUE(flight.goneAfter) << "still there long after its lifetime";
    EXPECT_LE(*flight.goneAfter, lifeTime + Shield::kLifetimeGrace + kFrame);
    const bool won = enemy && enemy->_isDead;
    EXPECT_EQ(gameOvers, won ? 0 : 1);
    if (!won) {
        EXPECT_GE(*flight.goneAfter, lifeTime);
    }
    EXPECT_FALSE(flight.zoomedOnASurvivor);
}

INSTANTIATE_TEST_SUITE_P(Table, ShieldPinning,
                         testing::Values(PinCase{"a crate", true},
                                         PinCase{"an enemy that takes two hits", false}),
                         CaseNamed());

// The same strike on an enemy that it kills is the final kill: the zoom plays it, and the win
// removes the shield.
TEST_F(ShieldPushing, AKillingStrikeOnTheLastEnemyIsZoomedIn) {
    Enemy& enemy = makeStandingEnemy(1, {0, 0, 4.8f});
    Shield& shield = throwShield();
    const float lifeTime = shield._lifeTime;
    const Flight flight = fly(shield);
    EXPECT_TRUE(enemy._isDead);
    EXPECT_TRUE(flight.slowMotion);
    EXPECT_EQ(closeCamera->follow.get(), enemy.zoomCameraTarget.get());
    ASSERT_TRUE(flight.goneAfter);
    EXPECT_LT(*flight.goneAfter, lifeTime);
    EXPECT_EQ(gameOvers, 0);
}

// Thrown with no direction, in the open, the shield never moves, touches nothing and stays in
// view: it is removed once it has outlasted its lifetime by the grace, and the level is lost.
TEST_F(ShieldPushing, AShieldThatNeverMeetsAWallGoesAtTheEndOfItsGrace) {
    makeEnemy("Outside", {-10, 0, 0});
    Shield& shield = throwShield();
    const float lifeTime = shield._lifeTime;
    shield._rigidBody->setVelocity(Vec3::zero());
    const Flight flight = fly(shield);
    ASSERT_TRUE(flight.goneAfter);
    EXPECT_NEAR(*flight.goneAfter, lifeTime + Shield::kLifetimeGrace, kFrame + 1e-4);
    EXPECT_EQ(gameOvers, 1);
}

}  // namespace
