/*
 * Tests explosions and the damage done by falling objects and debris: what sets a bomb off, what
 * its blast reaches, and when a kill starts the slow-motion zoom. Most tests build their objects
 * in code, run one frame so that the components start, then call onCollisionEnter(),
 * onCollisionStay() or Activate() directly and let time pass with play(). Calling the handlers
 * directly gives exact impulses and speeds, so limits can be tested from both sides. The
 * ShippedBlasts cases use the game's own templates instead, to check the tuned forces and effects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "game/objects/Bomb.h"
#include "game/objects/DamageableProjectale.h"
#include "game/objects/Glass.h"
#include "game_fixture.h"
#include "objects_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/render/particles.h"

using namespace platform;
using namespace rebound_test;

namespace {

// Counts its explosions, however they are set off.
class CountingBomb : public Bomb {
public:
    int explosions = 0;
    // The count goes up before Bomb decides whether anything is left to blow up, so it counts
    // calls and not blasts. Use exploded() to ask about the bomb's real state.
    void Activate() override {
        ++explosions;
        Bomb::Activate();
    }
};

class Bombs : public LevelObjects {
protected:
    // The tests that build bombs in code pass no content; ShippedBlasts hands in the game's own.
    explicit Bombs(std::shared_ptr<Content> content = nullptr) : LevelObjects(std::move(content)) {}

    // As the template builds one: the intact model carries the solid sphere and the blast radius,
    // the debris waits switched off.
    CountingBomb& makeBomb(const std::string& name, Vec3 at, int pieces = 3) {
        Object& root = world.createObject(name);
        root.setLayer(kInteractiveLayer);
        root.setPosition(at);
        root.addComponent<Rigidbody>().setUseGravity(false);
        Object& whole = world.createObject("Unbroken", &root);
        whole.setLayer(kInteractiveLayer);
        whole.addComponent<SphereCollider>().setRadius(0.35f);
        Object& radius = world.createObject("Blast Radius", &whole);
        radius.setActive(false);
        auto& blast = radius.addComponent<SphereCollider>();
        blast.setRadius(2.5f);
        blast.setIsTrigger(true);
        Object& debris = world.createObject("Debris", &root);
        for (int i = 0; i < pieces; ++i) {
            Object& piece = world.createObject("Piece", &debris);
            piece.setLayer(kDebrisLayer);
            // With three pieces they stand at x = -0.2, 0 and 0.2, all 0.3 above the bomb's
            // centre, so each has a clear direction in which to be thrown.
            piece.setLocalPosition({0.2f * (i - 1), 0.3f, 0});
            piece.addComponent<Rigidbody>().setUseGravity(false);
            piece.addComponent<BoxCollider>().setSize({0.1f, 0.1f, 0.1f});
        }
        // Switched off after the pieces are in place and before the bomb starts, so the bomb has
        // to gather bodies from an inactive branch.
        debris.setActive(false);
        auto& bomb = root.addComponent<CountingBomb>();
        // The fields are set after addComponent() but before the first frame, when the bomb
        // gathers its debris and works out its fuse.
        bomb._enemyLayer = maskOf({kEnemyLayer});
        bomb._unbrokenVersion = &whole;
        bomb._brokenVersion = &debris;
        bomb._contactLayer = maskOf({kShieldLayer, kEnemyLayer, kInteractiveLayer});
        bomb._triggerCollider = &blast;
        bomb._explosionForce = 80;
        bomb._explosionClip = silentClip(0.1f);
        return bomb;
    }
    CountingBomb& makeFuseBomb(const std::string& name, Vec3 at, float fuseSeconds) {
        CountingBomb& bomb = makeBomb(name, at);
        bomb._delayedExplosion = true;
        // A length of 0 leaves the clip unset, which gives a fuse bomb without a fuse sound.
        if (fuseSeconds > 0) bomb._activationClip = silentClip(fuseSeconds);
        bomb._activationAudioSource = &bomb.object().addComponent<AudioSource>();
        return bomb;
    }
    // Reads the intact model's own switch, which the explosion turns off; it stays right however
    // often Activate() is called.
    static bool exploded(const Bomb& bomb) { return !bomb._unbrokenVersion->activeSelf(); }
    // Hands the bomb a collision with an impulse of the given size and runs no physics step, so
    // what follows at once is the handler's work. Each call makes a new striker.
    void hit(Bomb& bomb, float impulse, int layer = kShieldLayer) {
        Object& striker = makeBody("Striker", layer, bomb.object().position() - Vec3{0, 0, 1});
        bomb.onCollisionEnter(touchBy(striker, {0, 0, -20}, {0, 0, -impulse}));
    }
};

struct TouchCase {
    const char* name;
    float impulse;
    int layer;
    bool explodes;
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class BombTouches : public Bombs, public testing::WithParamInterface<TouchCase> {};

TEST_P(BombTouches, OnlyAHardHitByABodyOfTheContactLayersSetsItOff) {
    const TouchCase& c = GetParam();
    CountingBomb& bomb = makeBomb("Bomb", {0, 0, 0});
    // The bomb has to be started by a frame before it is hit.
    world.frame(0.02f);
    hit(bomb, c.impulse, c.layer);
    EXPECT_EQ(bomb.explosions, c.explodes ? 1 : 0) << c.name;
    EXPECT_EQ(exploded(bomb), c.explodes) << c.name;
}

// The limit is strict: 3 does nothing and 3.01 sets the bomb off. The last case has far more than
// enough impulse, so only its layer can hold it back.
INSTANTIATE_TEST_SUITE_P(
    Table, BombTouches,
    testing::Values(TouchCase{"an impulse of exactly 3", 3, kShieldLayer, false},
                    TouchCase{"just over 3", 3.01f, kShieldLayer, true},
                    TouchCase{"hard, off the contact layers", 20, kDebrisLayer, false}),
    CaseNamed());

TEST_F(Bombs, TheExplosionSwapsInTheDebrisAndThrowsItOut) {
    CountingBomb& bomb = makeBomb("Bomb", {1, 0, 2});
    world.frame(0.02f);
    ASSERT_EQ(bomb._projectilesRigidbody.size(), 3u) << "gathered although switched off";
    bomb.Activate();
    Object& debris = *bomb._brokenVersion;
    EXPECT_TRUE(debris.activeSelf());
    // The debris leaves the bomb's root and so no longer follows it, but it has to keep its world
    // position, or the pieces would jump.
    EXPECT_EQ(debris.parent(), nullptr);
    EXPECT_EQ(debris.position(), Vec3(1, 0, 2)) << "stays where it was";
    play(0.04f);
    for (const auto& piece : bomb._projectilesRigidbody) {
        // A positive dot product means that the velocity points away from the bomb's centre,
        // whatever the piece's own direction is.
        const Vec3 away = piece->object().position() - Vec3{1, 0, 2};
        EXPECT_GT(dot(piece->velocity(), away), 0) << "flies away from the bomb";
    }
}

TEST_F(Bombs, AFuseBurnsForItsSoundsLengthUnlessASecondHitComesFirst) {
    // The bombs stand 8 apart with a blast radius of 2.5, so neither can set off the other and
    // spoil the timing.
    CountingBomb& slow = makeFuseBomb("Slow", {-4, 0, 0}, 2);
    CountingBomb& hurried = makeFuseBomb("Hurried", {4, 0, 0}, 2);
    world.frame(0.02f);
    EXPECT_FLOAT_EQ(slow._explosionDelay, 2);
    hit(slow, 10);
    hit(hurried, 10);
    EXPECT_TRUE(slow._activationAudioSource->isPlaying());
    // The first hit clears this flag as it lights the fuse, which is how the second hit comes to
    // explode the bomb at once.
    EXPECT_FALSE(slow._delayedExplosion);
    play(1);
    EXPECT_EQ(slow.explosions, 0);
    hit(hurried, 10);
    EXPECT_EQ(hurried.explosions, 1);
    EXPECT_FALSE(hurried._activationAudioSource->isPlaying()) << "the fuse sound stops";
    // The slow bomb has now burned for 1.96 s of its 2 s. The next 0.06 s take it to 2.02 s, just
    // past the end.
    play(0.96f);
    EXPECT_EQ(slow.explosions, 0);
    play(0.06f);
    EXPECT_EQ(slow.explosions, 1);
    // Goes on well past the moment at which the hurried bomb's own fuse would have ended, to show
    // that it does not explode again.
    play(1);
    EXPECT_EQ(hurried.explosions, 1) << "the fuse went out with the second hit";
}

TEST_F(Bombs, AFuseWithoutASoundGoesOffAtTheNextRunOfTheScheduler) {
    CountingBomb& bomb = makeFuseBomb("Quick", {0, 0, 0}, 0);
    world.frame(0.02f);
    hit(bomb, 10);
    // Even with no delay the explosion does not happen inside the collision call; it waits for the
    // next frame.
    EXPECT_EQ(bomb.explosions, 0);
    world.frame(0.02f);
    EXPECT_EQ(bomb.explosions, 1);
}

TEST_F(Bombs, ABombInTheBlastGoesOffATenthOfASecondLater) {
    // With a radius of 2.5 the first blast reaches the second bomb, 2 away. The far one is 6 from
    // the first and 4 from the second, so the chain stops before it.
    CountingBomb& first = makeBomb("First", {0, 0, 0});
    CountingBomb& second = makeBomb("Second", {2, 0, 0});
    CountingBomb& far = makeBomb("Far", {6, 0, 0});
    world.frame(0.02f);
    first.Activate();
    // The delay is caught between 0.08 s, when nothing has happened yet, and 0.12 s.
    play(0.08f);
    EXPECT_EQ(second.explosions, 0);
    play(0.04f);
    EXPECT_EQ(second.explosions, 1);
    play(1);
    EXPECT_EQ(first.explosions, 1) << "its own intact model is gone, so the second finds nothing";
    EXPECT_EQ(second.explosions, 1);
    EXPECT_EQ(far.explosions, 0);
}

TEST_F(Bombs, ABombReachedByTwoBlastsExplodesOnce) {
    // The middle bomb is 2 from each neighbour, within the radius of 2.5, while the outer two are
    // 4 apart and do not reach each other.
    CountingBomb& left = makeBomb("Left", {-2, 0, 0});
    CountingBomb& middle = makeBomb("Middle", {0, 0, 0});
    CountingBomb& right = makeBomb("Right", {2, 0, 0});
    // A one-shot sound's object lives as long as its clip. Five seconds keep all of them in the
    // world until they are counted after half a second.
    for (CountingBomb* bomb : {&left, &middle, &right}) bomb->_explosionClip = silentClip(5);
    world.frame(0.02f);
    left.Activate();
    right.Activate();
    play(0.5f);
    EXPECT_TRUE(middle.exploded());
    EXPECT_EQ(middle.explosions, 2) << "both blasts set it off";
    // One sound for each bomb: the middle one's second setting-off finds it spent.
    int heard = 0;
    for (const auto& root : world.activeScene().roots()) heard += root->name() == "One Shot Audio";
    EXPECT_EQ(heard, 3);
}

TEST_F(Bombs, TheBlastKillsAndThrowsTheEnemiesAndBreaksTheGlassInItsRadius) {
    CountingBomb& bomb = makeBomb("Bomb", {0, 0, 0});
    // The near enemy and the pane stand 1.5 from the bomb on opposite sides, inside the radius of
    // 2.5; the far enemy at 5 is outside. Opposite sides let the sign of x show that each is
    // pushed outwards.
    Enemy& near = makeEnemy("Near", {1.5f, 0, 0});
    Enemy& far = makeEnemy("Far", {5, 0, 0});
    Object& pane = world.createObject("Pane");
    pane.setLayer(kInteractiveLayer);
    pane.setPosition({-1.5f, 0, 0});
    pane.addComponent<BoxCollider>().setSize({0.1f, 2, 2});
    Object& shards = world.createObject("Shards");
    shards.setPosition({-1.5f, 0, 0});
    shards.addComponent<Rigidbody>().setUseGravity(false);
    shards.setActive(false);
    auto& glass = pane.addComponent<Glass>();
    glass._unbrokenVersion = &pane;
    glass._brokenVersion = &shards;
    world.frame(0.02f);
    bomb.Activate();
    // The kill and the breaking are done by the time Activate() returns. The push shows in the
    // velocities only after physics has run, hence the play() before those checks.
    EXPECT_TRUE(near._isDead);
    EXPECT_FALSE(far._isDead);
    EXPECT_TRUE(glass._isBroken);
    play(0.04f);
    EXPECT_LT(shards.getComponent<Rigidbody>()->velocity().x, 0) << "pushed away from the bomb";
    const Rigidbody& bone = *near._animation->_ragdollRigidbodies.back();
    EXPECT_GT(bone.velocity().x, 0) << "the ragdoll is thrown";
}

TEST_F(Bombs, TheLastEnemyKilledByABlastIsWatchedInPanoramaOnTheDebris) {
    CountingBomb& bomb = makeBomb("Bomb", {0, 0, 0});
    // The only enemy in the world, so killing it ends the fight and calls for the zoom.
    makeEnemy("Last", {1, 0, 0});
    world.frame(0.02f);
    bomb.Activate();
    EXPECT_EQ(wideCamera->priority, 100);
    EXPECT_EQ(zoomedOn(), bomb._brokenVersion.get());
}

// The shipped bomb's blast, shown in slow motion when it kills the last enemy, still throws its
// debris hard: the push is a force over one physics step, and the zoom has shortened the step.
struct BlastCase {
    const char* name;
    const char* bomb;  // template
    int enemies;
    bool zoomed;
};

void PrintTo(const BlastCase& c, std::ostream* os) { *os << c.name; }

class ShippedBlasts : public Bombs, public testing::WithParamInterface<BlastCase> {
protected:
    ShippedBlasts() : Bombs(shippedContent()) {}
};

TEST_P(ShippedBlasts, ThrowTheDebrisVisiblyAtEveryTimeScale) {
    const auto bombTemplate = world.content().findTemplate(GetParam().bomb);
    ASSERT_TRUE(bombTemplate);
    Object& root = *world.instantiate(*bombTemplate, Vec3{}, Quat::identity());
    auto& bomb = *root.getComponent<Bomb>();
    // The enemies stand at x = 1.5 and 5.5. Where there are two, the farther one outlives the
    // blast, so the kill is not the last and time keeps its normal speed.
    for (int i = 0; i < GetParam().enemies; ++i) makeEnemy("Enemy", {1.5f + 4.0f * i, 0, 0});
    world.frame(0.02f);
    Object& striker = makeBody("Shield", kShieldLayer, {0, 0.75f, -1});
    const int hits = bomb._delayedExplosion ? 2 : 1;  // a second hit ends a fuse at once
    for (int hit = 0; hit < hits; ++hit)
        bomb.onCollisionEnter(touchBy(striker, {0, 0, -20}, {0, 0, -20}));
    ASSERT_FALSE(bomb._unbrokenVersion->activeSelf());
    EXPECT_EQ(Zoom::isSlowMoActivated, GetParam().zoomed);
    world.frame(0.02f);  // one physics step, at whatever the time scale is
    float slowest = std::numeric_limits<float>::max();
    for (const auto& piece : bomb._projectilesRigidbody)
        slowest = std::min(slowest, length(piece->velocity()));
    // The slowest piece has to reach 3, so one well-thrown piece cannot hide others that barely
    // move.
    EXPECT_GE(slowest, 3) << GetParam().name;
    int sparks = 0;  // of the flash, fire and smoke that go off with it
    for (ParticleSystem* effect : world.findComponents<ParticleSystem>())
        sparks += effect->particleCount();
    EXPECT_GT(sparks, 30) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedBlasts,
                         testing::Values(BlastCase{"the final blast, zoomed", "Bomb", 1, true},
                                         BlastCase{"a blast at full speed", "Bomb", 2, false},
                                         BlastCase{"a fuse bomb's", "FuseBomb", 1, true}),
                         CaseNamed());

// --- damageable objects and debris

class Damageables : public LevelObjects {
protected:
    DamageableObject& makeCrate(Vec3 at) {
        Object& o = makeBody("Crate", kInteractiveLayer, at);
        auto& crate = o.addComponent<DamageableObject>();
        crate._enemyLayer = maskOf({kEnemyLayer});
        // Applies to contacts that last; a first touch is judged by a limit of its own, which the
        // tests below find at 1.
        crate._velocityToStayHit = 2;
        return crate;
    }
};

TEST_F(Damageables, AFallingObjectKillsTheLastEnemyUnderTheCloseZoom) {
    DamageableObject& crate = makeCrate({0, 2, 0});
    Enemy& enemy = makeEnemy("Last", {0, 0, 0});
    world.frame(0.02f);
    // The limit for a first touch is strict: a speed of 1 leaves the enemy alive and 1.01 kills
    // it.
    crate.onCollisionEnter(touchBy(enemy.object(), {0, -1, 0}));
    EXPECT_FALSE(enemy._isDead) << "a speed of exactly 1 is not enough";
    crate.onCollisionEnter(touchBy(enemy.object(), {0, -1.01f, 0}));
    EXPECT_TRUE(enemy._isDead);
    EXPECT_EQ(zoomedOn(), enemy.zoomCameraTarget.get());
    EXPECT_EQ(closeCamera->priority, 100);
}

TEST_F(Damageables, AHitTheLastEnemySurvivesStartsNoSlowMotion) {
    DamageableObject& crate = makeCrate({0, 2, 0});
    Enemy& enemy = makeEnemy("Tough", {0, 0, 0});
    // Each hit takes one point of health, so the first leaves 1 and the second kills. The zoom
    // must follow the death, not the hit on the last enemy.
    enemy._health = 2;
    world.frame(0.02f);
    crate.onCollisionEnter(touchBy(enemy.object(), {0, -3, 0}));
    EXPECT_FALSE(enemy._isDead);
    EXPECT_FALSE(Zoom::isSlowMoActivated) << "no kill is coming to be shown";
    crate.onCollisionEnter(touchBy(enemy.object(), {0, -3, 0}));
    EXPECT_TRUE(enemy._isDead);
    EXPECT_EQ(zoomedOn(), enemy.zoomCameraTarget.get());
}

TEST_F(Damageables, AnObjectRestingOnAnEnemyKillsOnlyAboveTheStayingSpeed) {
    DamageableObject& crate = makeCrate({0, 2, 0});
    Enemy& enemy = makeEnemy("Under", {0, 0, 0});
    // A second enemy keeps the one below from being the last, so its death must not start the slow
    // motion.
    makeEnemy("Other", {5, 0, 0});
    world.frame(0.02f);
    crate.onCollisionStay(touchBy(enemy.object(), {0, -2, 0}));
    EXPECT_FALSE(enemy._isDead);
    crate.onCollisionStay(touchBy(enemy.object(), {0, -2.01f, 0}));
    EXPECT_TRUE(enemy._isDead);
    EXPECT_FALSE(Zoom::isSlowMoActivated) << "it was not the last";
}

TEST_F(Damageables, DebrisAtRestKeepsItsBodyForItsLeastTimeThenBecomesScenery) {
    Object& floor = world.createObject("Floor");
    floor.addComponent<BoxCollider>().setSize({20, 1, 20});
    // The box is 1 high, so this puts its top at y = 0 and the piece drops onto it from just
    // above.
    floor.setPosition({0, -0.5f, 0});
    Object& piece = world.createObject("Piece");
    piece.setLayer(kDebrisLayer);
    piece.setPosition({0, 1, 0});
    auto& body = piece.addComponent<Rigidbody>();
    piece.addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
    auto& debris = piece.addComponent<DamageableProjectale>();
    debris._rigidBody = &body;
    // The body is removed during the test, so its end is watched through a Ref. The plain
    // reference must not be used after that.
    Ref<Rigidbody> bodyRef(&body);
    play(0.6f);  // fallen and at rest by now
    ASSERT_LT(length(body.velocity()), 1);
    // The piece is 1.46 s old after this and still has its body; 0.08 s later, at 1.54 s, the body
    // is gone. The least time lies between the two.
    play(0.86f);
    EXPECT_TRUE(bodyRef) << "not before its least time";
    const Vec3 restingAt = piece.position();
    play(0.08f);
    EXPECT_FALSE(bodyRef);
    EXPECT_EQ(piece.getComponent<Collider>(), nullptr);
    EXPECT_EQ(piece.position(), restingAt) << "left where it lay";
}

TEST_F(Damageables, DebrisStillMovingAfterItsLeastTimeSettlesOnceSlowerThanOne) {
    Object& piece = world.createObject("Piece");
    auto& body = piece.addComponent<Rigidbody>();
    // Without gravity or a floor the piece keeps the speed the test gives it, so speed alone
    // decides when it settles.
    body.setUseGravity(false);
    piece.addComponent<BoxCollider>();
    auto& debris = piece.addComponent<DamageableProjectale>();
    debris._rigidBody = &body;
    Ref<Rigidbody> bodyRef(&body);
    world.frame(0.02f);
    body.setVelocity({3, 0, 0});
    // Two seconds are past the least time, yet at a speed of 3 the body must stay. Slowed to 0.9,
    // it is gone within 0.04 s.
    play(2);
    EXPECT_TRUE(bodyRef);
    body.setVelocity({0.9f, 0, 0});
    play(0.04f);
    EXPECT_FALSE(bodyRef);
}

}  // namespace
