/*
 * Builds a pane with a hidden set of shards, feeds hand-made contacts straight to
 * Glass::onCollisionEnter, and reads the result from the two versions' active flags and the
 * shards' velocities. No striker really flies into the pane: strike() makes up the contact, so its
 * speed and side are exact. The fixture runs one frame after wiring the component, and the tests
 * rely on the shard list being filled by then.
 */
#include <gtest/gtest.h>

#include "game/objects/Glass.h"
#include "objects_fixture.h"

using namespace platform;
using namespace rebound_test;

namespace {

// A pane across the z axis at the origin with four shards waiting switched off beside it.
class Panes : public LevelObjects {
protected:
    // The shards sit at x = -0.75, -0.25, 0.25 and 0.75. The spare body is switched off by itself
    // as well as through its parent, so the expected count is four, not five. Glass gets its
    // fields before the frame at the end, because the tests read its list of bodies after that
    // frame.
    Panes() {
        Object& root = world.createObject("Window");
        Object& pane = world.createObject("Pane", &root);
        pane.setLayer(kInteractiveLayer);
        pane.addComponent<BoxCollider>().setSize({2, 1.5f, 0.08f});
        Object& shards = world.createObject("Shards", &root);
        for (int i = 0; i < 4; ++i) {
            Object& shard = world.createObject("Shard", &shards);
            shard.setLocalPosition({-0.75f + 0.5f * i, 0.75f, 0});
            auto& body = shard.addComponent<Rigidbody>();
            body.setMass(0.1f);
            body.setUseGravity(false);
            shard.addComponent<BoxCollider>().setSize({0.4f, 0.4f, 0.06f});
        }
        Object& spare = world.createObject("Spare", &shards);
        spare.addComponent<Rigidbody>();
        spare.setActive(false);
        shards.setActive(false);
        glass = &pane.addComponent<Glass>();
        glass->_unbrokenVersion = &pane;
        glass->_brokenVersion = &shards;
        glass->_explosionForce = 3;
        glass->_explosionRadius = 2;
        world.frame(0.02f);
    }

    // A contact at the pane's face from a striker at `side` (-1: the -z side) at `speed`.
    Collision strike(float side, float speed) {
        // The velocity and the contact point share the sign of `side`. For side -1 and speed 20
        // the relative velocity is z = -20 and the point lies at z = -0.04, half the pane's depth
        // of 0.08.
        Object& striker = makeBody("Shield", kShieldLayer, {0.2f, 0.75f, 0.4f * side});
        Collision c = touchBy(striker, {0, 0, speed * side});
        c.contacts[0].point = {0.2f, 0.75f, 0.04f * side};
        return c;
    }

    Glass* glass = nullptr;
};

TEST_F(Panes, TheShardsAreTheActiveBodiesUnderTheSwitchedOffBrokenVersion) {
    EXPECT_EQ(glass->_projectilesRigidbody.size(), 4u);
}

struct StrikeCase {
    const char* name;
    float speed;
    bool breaks;
};

void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.name; }

class Strikes : public Panes, public testing::WithParamInterface<StrikeCase> {};

TEST_P(Strikes, BreaksOnlyWhenStruckFasterThanOne) {
    const StrikeCase& c = GetParam();
    glass->onCollisionEnter(strike(-1, c.speed));
    EXPECT_EQ(glass->_isBroken, c.breaks) << c.name;
    EXPECT_EQ(glass->_brokenVersion->activeSelf(), c.breaks) << c.name;
    EXPECT_EQ(glass->_unbrokenVersion->activeSelf(), !c.breaks) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Strikes,
                         testing::Values(StrikeCase{"at exactly 1", 1, false},
                                         StrikeCase{"just over 1", 1.01f, true},
                                         StrikeCase{"a thrown shield", 20, true}),
                         CaseNamed());

class Sides : public Panes, public testing::WithParamInterface<float> {};

TEST_P(Sides, ShardsFlyAwayFromTheSideThatWasStruck) {
    const float side = GetParam();
    glass->onCollisionEnter(strike(side, 20));
    play(0.04f);
    // The product with `side` lets one check serve both directions: struck from -1, a shard must
    // have a z velocity above 0.5; struck from 1, below -0.5.
    for (const auto& shard : glass->_projectilesRigidbody)
        EXPECT_LT(shard->velocity().z * side, -0.5f) << "struck from z " << side;
}

INSTANTIATE_TEST_SUITE_P(BothSides, Sides, testing::Values(-1.0f, 1.0f), [](const auto& info) {
    return info.param < 0 ? "FromTheNearSide" : "FromTheFarSide";
});

TEST_F(Panes, ASecondStrikeDoesNothingButABlastBreaksItAgain) {
    glass->onCollisionEnter(strike(-1, 20));
    ASSERT_TRUE(glass->_isBroken);
    const Vec3 first = glass->_collision.relativeVelocity;
    glass->onCollisionEnter(strike(1, 30));
    EXPECT_EQ(glass->_collision.relativeVelocity, first);
    EXPECT_EQ(glass->_collision.gameObject, nullptr) << "no pointer outlives the contact";

    glass->_brokenVersion->setActive(false);  // as if never shown
    // Unlike a second contact, a direct Break() shows the shards even though the glass is already
    // broken. It hands back a reference to the member list, not a copy.
    const auto& shards = glass->Break();
    EXPECT_TRUE(glass->_brokenVersion->activeSelf());
    EXPECT_EQ(&shards, &glass->_projectilesRigidbody);
}

}  // namespace
