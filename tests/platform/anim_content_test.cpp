/*
 * Plays the Hero, Enemy and Window controllers from the content folder and checks the states they
 * pass through, the events they send and how they move or scale the objects. Each test builds a
 * character with its Handlers, sets parameters by hashed name, runs frames of a sixtieth of a
 * second and then compares the current state and the recorded events. Parameters take effect when
 * a frame runs, so a check on the state comes after at least one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/scene/content.h"
#include "platform/scene/world.h"
#include "../test_world.h"

using namespace platform;
using testing::ElementsAre;

namespace {

// Stands in for the game's handlers of clip events: records them with the state they came in,
// and runs the reaction given for a name.
class Handlers : public Component {
public:
    std::vector<std::string> heard;
    std::map<std::string, std::function<void()>, std::less<>> react;

    bool receiveMessage(std::string_view name) override {
        // Recorded before the reaction runs, so a reaction that switches the body off still leaves
        // its event in the list.
        heard.emplace_back(name);
        if (auto it = react.find(name); it != react.end()) it->second();
        return true;
    }
};

// The controllers shipped in content/anim, on a character with the "Model" child they key.
class AnimContent : public testing::Test {
protected:
    // Each call adds a new character and points the fields at it; an earlier one stays in the
    // world.
    Animator& character(const std::string& controller) {
        body = &world.createObject("Character");
        model = &world.createObject("Model", body);
        animator = &body->addComponent<Animator>();
        handlers = &body->addComponent<Handlers>();
        std::string error;
        animator->setController(world.content().asset<AnimatorController>(controller, error));
        EXPECT_NE(animator->controller(), nullptr) << error;
        // A frame of no length settles the controller in its default state before any time is
        // counted.
        world.frame(0);
        return *animator;
    }
    void frames(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.95 s gives 57.5, cut to 57 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.frame(1.0f / 60);
    }
    static int id(const char* name) { return Animator::stringToHash(name); }

    rebound_test::TestWorld world{std::make_shared<Content>(REBOUND_CONTENT_DIR)};
    Object* body = nullptr;
    Object* model = nullptr;
    Animator* animator = nullptr;
    Handlers* handlers = nullptr;
};

TEST_F(AnimContent, HeroAimsThrowsWithReleaseThenSpawnAndGoesBackToIdle) {
    Animator& hero = character("Hero");
    EXPECT_EQ(hero.currentStateName(), "idle");
    hero.setBool(id("isAim"), true);
    frames(0.5f);
    EXPECT_EQ(hero.currentStateName(), "aim");

    // The release, as the player controller does it; its Throw handler clears isThrow at once,
    // and the clip still reaches its spawn moment.
    handlers->react["Throw"] = [&] { hero.setBool(id("isThrow"), false); };
    hero.setBool(id("isAim"), false);
    hero.setBool(id("isThrow"), true);
    world.frame(1.0f / 60);
    EXPECT_EQ(hero.currentStateName(), "throw");
    // 12 frames pass in silence and Throw must come within the next 6, so its moment is pinned to
    // a tenth of a second.
    frames(0.2f);
    EXPECT_THAT(handlers->heard, testing::IsEmpty());
    frames(0.1f);
    EXPECT_THAT(handlers->heard, ElementsAre("Throw"));
    frames(0.25f);
    EXPECT_THAT(handlers->heard, ElementsAre("Throw", "SpawnShield"));
    frames(0.5f);
    EXPECT_EQ(hero.currentStateName(), "idle");
    EXPECT_THAT(handlers->heard, ElementsAre("Throw", "SpawnShield"));
}

TEST_F(AnimContent, HeroVictoryAndDefeatAreTriggersFromAnyState) {
    for (const char* end : {"isVictory", "isDefeated"}) {
        Animator& hero = character("Hero");
        hero.setBool(id("isAim"), true);
        frames(0.2f);
        hero.setTrigger(id(end));
        frames(0.5f);
        // The std::string makes this compare the text; two const char* would compare addresses.
        EXPECT_EQ(hero.currentStateName(), end == std::string("isVictory") ? "victory" : "defeat");
        EXPECT_FALSE(hero.getBool(id(end)));
        EXPECT_NE(model->localPosition(), Vec3::zero()) << "the placeholder clips move the model";
    }
}

TEST_F(AnimContent, EnemyWalksByRootMotionAndTurnsHalfAroundEndingWithTurnEnd) {
    Animator& enemy = character("Enemy");
    enemy.applyRootMotion = true;
    enemy.setBool(id("isMoving"), true);
    frames(1);
    EXPECT_EQ(enemy.currentStateName(), "walk");
    EXPECT_NEAR(enemy.velocity().z, 1.5f, 1e-3f);
    EXPECT_NEAR(enemy.velocity().x, 0, 1e-5f);

    for (const char* turn : {"turnRight", "turnLeft"}) {
        // Taken anew for each turn, so the second is measured from where the first ended; a dot
        // product of -1 means facing the opposite way.
        const Vec3 before = body->forward();
        handlers->heard.clear();
        enemy.setTrigger(id(turn));
        world.frame(1.0f / 60);
        EXPECT_EQ(enemy.currentStateName(), turn);
        frames(0.95f);
        EXPECT_THAT(handlers->heard, testing::IsEmpty());
        frames(0.1f);
        EXPECT_THAT(handlers->heard, ElementsAre("TurnEnd"));
        EXPECT_NEAR(dot(body->forward(), before), -1, 1e-4f) << turn;
        frames(0.2f);
        EXPECT_EQ(enemy.currentStateName(), "walk");
    }
    enemy.setBool(id("isMoving"), false);
    frames(0.5f);
    EXPECT_EQ(enemy.currentStateName(), "idle");
    EXPECT_EQ(enemy.velocity(), Vec3::zero());
}

TEST_F(AnimContent, WindowShowsOnActivateAndAsksToBeDisabledAfterHiding) {
    Animator& window = character("Window");
    window.setTrigger(id("activate"));
    world.frame(1.0f / 60);
    EXPECT_EQ(window.currentStateName(), "show");
    frames(0.4f);
    EXPECT_EQ(window.currentStateName(), "shown");
    EXPECT_EQ(body->localScale(), Vec3::one());

    // This runs while the event is being sent, so the body goes inactive during playback and must
    // keep the last scale the clip wrote.
    handlers->react["DisableWindow"] = [&] { body->setActive(false); };
    window.setTrigger(id("deactivate"));
    frames(0.3f);
    EXPECT_THAT(handlers->heard, ElementsAre("DisableWindow"));
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(body->localScale(), (Vec3{0.8f, 0.8f, 0.8f}));
}

}  // namespace
