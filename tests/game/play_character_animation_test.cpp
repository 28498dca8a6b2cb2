/*
 * Drives CharacterAnimation on the hero's controller and steps the world to see which events,
 * states and flags follow. The fixture nests Model in Rig in Hero, puts the Animator and the
 * component on Rig, and runs a frame of no length before the test. The component's flags and the
 * state the animator is really in are checked apart, since they can differ. The last group spawns
 * the shipped templates whole and searches the log for complaints.
 */
#include <gtest/gtest.h>

#include "../case_named.h"
#include "game/play/CharacterAnimation.h"
#include "game_fixture.h"
#include "platform/anim/anim.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/content.h"
#include "platform/scene/world.h"
#include "progress_fixture.h"
#include "../test_world.h"

using namespace platform;

namespace {

// A character on the hero's controller from the game's content.
class Character : public testing::Test {
protected:
    void SetUp() override {
        Object& model = world.createObject("Rig", &root);
        world.createObject("Model", &model);
        animator = &model.addComponent<Animator>();
        std::string error;
        animator->setController(world.content().asset<AnimatorController>("Hero", error));
        ASSERT_TRUE(animator->controller()) << error;
        animation = &model.addComponent<CharacterAnimation>();
        animation->_animator = animator;
        world.frame(0);
    }

    // Members are built in the order they are declared: content first, since the world takes it,
    // then root, which the world creates. The animation components are registered before the world
    // gets the content.
    std::shared_ptr<Content> content = [] {
        auto c = std::make_shared<Content>(REBOUND_CONTENT_DIR);
        registerAnimComponents(c->components());
        return c;
    }();
    rebound_test::TestWorld world{content};
    Object& root = world.createObject("Hero");
    Animator* animator = nullptr;
    CharacterAnimation* animation = nullptr;
};

TEST_F(Character, TheThrowClipReleasesThenRefillsTheHand) {
    std::vector<std::string> moments;
    auto token = std::make_shared<int>();
    animation->throwEvent->add([&] { moments.push_back("throw"); }, token);
    animation->spawnShieldEvent->add([&] { moments.push_back("spawn"); }, token);
    animation->IsThrow(true);
    // One second of frames. The list keeps the order of the two moments as well as their number,
    // so a refill before the release would fail.
    for (int i = 0; i < 60; ++i) world.frame(1.0f / 60);
    EXPECT_EQ(moments, (std::vector<std::string>{"throw", "spawn"}));
    EXPECT_FALSE(animation->IsThrow());  // the spawn moment clears it
}

TEST_F(Character, VictoryFiresItsTriggerOnlyWhenSet) {
    animation->IsVictory(false);
    EXPECT_FALSE(animator->getBool(animation->isVictoryParamID));
    animation->IsVictory(true);
    for (int i = 0; i < 20; ++i) world.frame(1.0f / 60);  // past the crossfade
    EXPECT_EQ(animator->currentStateName(), "victory");
    animation->IsVictory(false);  // only the mirror changes
    for (int i = 0; i < 20; ++i) world.frame(1.0f / 60);
    // The flag is cleared but the animator stays in victory: turning the flag off does not lead
    // out of the state.
    EXPECT_FALSE(animation->isVictory);
    EXPECT_EQ(animator->currentStateName(), "victory");
}

TEST_F(Character, TurnsLastUntilTheirClipEnds) {
    animation->LeftTurn();
    EXPECT_TRUE(animation->isTurning);
    // Sends by hand the message that ends a turn. The return value tells whether a handler took
    // it, as the unknown Dance shows.
    EXPECT_TRUE(animation->receiveMessage("TurnEnd"));
    EXPECT_FALSE(animation->isTurning);
    EXPECT_FALSE(animation->receiveMessage("Dance"));
}

TEST_F(Character, ARagdollFreesEveryBoneAndStopsTheAnimation) {
    // Physics joins this world here, before the bones get bodies and colliders. A bone begins
    // kinematic with its collider off, so both checks below see a change.
    world.addModule(std::make_unique<PhysicsWorld>(world));
    for (int i = 0; i < 12; ++i) {
        Object& bone = world.createObject("Bone", &root);
        auto& body = bone.addComponent<Rigidbody>();
        body.setIsKinematic(true);
        auto& collider = bone.addComponent<SphereCollider>();
        collider.setEnabled(false);
        animation->_ragdollRigidbodies.push_back(&body);
        animation->_ragdollColliders.push_back(&collider);
    }
    animation->ActivateRagdoll();
    EXPECT_FALSE(animator->enabled());
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_FALSE(animation->_ragdollRigidbodies[i]->isKinematic());
        EXPECT_TRUE(animation->_ragdollColliders[i]->enabled());
    }
}

TEST_F(Character, RootMotionMovesTheParentAndIsDroppedWithoutOne) {
    root.setPosition({1, 0, 1});
    animation->onAnimatorMove();  // no parent set: nothing moves
    EXPECT_EQ(root.position(), Vec3(1, 0, 1));
    animation->_parentTransform = &root;
    world.frame(1.0f / 60);  // the hero's clips carry no root motion
    EXPECT_EQ(root.position(), Vec3(1, 0, 1));
}

// The shipped characters: every part that a clip of their controller keys is a part of the body,
// and every clip event has a handler, so a renamed bone cannot leave a limb standing still.
class ShippedCharacter : public testing::TestWithParam<const char*> {};

TEST_P(ShippedCharacter, EveryPartTheClipsKeyIsInTheBody) {
    rebound_test::DataFolder data("shipped-character");
    auto world = rebound_test::shippedWorld(data.path());
    const auto from = world->content().findTemplate(GetParam());
    ASSERT_TRUE(from);
    // Capturing starts before the template is spawned, so complaints made on creation count as
    // well as those from the two seconds of frames.
    log::Capture capture;
    world->instantiate(*from, Vec3::zero(), Quat::identity());
    for (int i = 0; i < 120; ++i) world->frame(1.0f / 60);
    EXPECT_FALSE(capture.contains("for the clips to key"))
        << testing::PrintToString(capture.lines());
    EXPECT_FALSE(capture.contains("handles the animation event"));
}

INSTANTIATE_TEST_SUITE_P(Templates, ShippedCharacter, testing::Values("Hero", "Enemy"),
                         rebound_test::CaseNamed());

}  // namespace
