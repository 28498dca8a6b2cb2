/*
 * Checks how a struck button, and the wall or bomb it drives, behave over time. The tests set the
 * components' fields right after creating them, run one short frame, then hand a contact to the
 * button's collision callback or call the wall directly, and step game time before reading
 * positions and flags. The striker has no collider and never really flies, so the outcome rests on
 * the callback and the frames after it, not on the physics finding a hit.
 */
#include <gtest/gtest.h>

#include "game/objects/Bomb.h"
#include "game/objects/MovingWall.h"
#include "game/objects/WallButton.h"
#include "objects_fixture.h"
#include "platform/render/mesh_filter.h"

using namespace platform;
using namespace rebound_test;

namespace {

class Buttons : public LevelObjects {
protected:
    // The wall starts at (1, 0, 3), and the end positions expected below are that point plus the
    // move: {0, 0, 2} ends at (1, 0, 5).
    MovingWall& makeWall(Vec3 move, float duration = 0.2f, int required = 1) {
        Object& o = world.createObject("Gate");
        o.setLayer(kObstacleLayer);
        o.setPosition({1, 0, 3});
        o.addComponent<BoxCollider>();
        auto& wall = o.addComponent<MovingWall>();
        wall._moveDistance = move;
        wall._moveDuration = duration;
        wall._requiredButtonsNumber = required;
        return wall;
    }
    // A button on a wall facing -z: its cap's forward axis points into the wall.
    WallButton& makeButton(InteractableObject* drives, float x = 0) {
        Object& o = world.createObject("Button");
        o.setLayer(kObstacleLayer);
        o.setPosition({x, 0.75f, 5});
        auto& collider = o.addComponent<BoxCollider>();
        collider.setSize({0.8f, 0.6f, 0.3f});
        Object& cap = world.createObject("Cap", &o);
        auto& mesh = cap.addComponent<MeshFilter>();
        mesh.setShape({PrimitiveType::Box, {0.8f, 0.6f, 0.3f}});
        auto& button = o.addComponent<WallButton>();
        button._relatedObject = drives;
        button._shieldLayer = maskOf({kShieldLayer});
        button._collider = &collider;
        button._mesh = &mesh;
        button._button = &cap;
        return button;
    }
    // Calls the callback directly with a fresh body at z = 4, one unit before the button's z of 5,
    // moving towards +z.
    void press(WallButton& button, int layer = kShieldLayer) {
        button.onCollisionEnter(touchBy(makeBody("Striker", layer, {0, 0.75f, 4}), {0, 0, 20}));
    }
};

TEST_F(Buttons, APressSinksTheCapIntoItsHousingAndThenLetsBodiesPass) {
    WallButton& button = makeButton(nullptr);
    world.frame(0.02f);
    press(button);
    // Sinking is spread over frames: after three steps of 0.02 s the collider is still solid,
    // after eight (0.16 s) it is a trigger.
    play(0.06f);
    EXPECT_FALSE(button._collider->isTrigger()) << "solid while it sinks";
    play(0.1f);
    EXPECT_TRUE(button._collider->isTrigger());
    // About 0.7 of its depth, give or take the step of one frame.
    EXPECT_NEAR(button._button->localPosition().z, 0.7f * 0.3f, 0.05f);
    EXPECT_NEAR(button._button->localPosition().x, 0, 1e-6);
}

TEST_F(Buttons, ATouchByABodyOffTheShieldLayersDoesNothing) {
    MovingWall& wall = makeWall({0, 0, 2});
    WallButton& button = makeButton(&wall);
    world.frame(0.02f);
    // The button's mask holds kShieldLayer alone, so the counter, the wall, the cap and the
    // collider must all stay as they were.
    press(button, kDebrisLayer);
    play(0.5f);
    EXPECT_EQ(wall._curButtonsPressed, 0);
    EXPECT_EQ(wall.object().position(), Vec3(1, 0, 3));
    EXPECT_EQ(button._button->localPosition(), Vec3(0, 0, 0));
    EXPECT_FALSE(button._collider->isTrigger());
}

TEST_F(Buttons, AWallNeedingTwoPressesMovesOnTheSecondExactlyByItsDistance) {
    MovingWall& wall = makeWall({0, 0, 2}, 0.2f, 2);
    WallButton& left = makeButton(&wall, -2);
    WallButton& right = makeButton(&wall, 2);
    world.frame(0.02f);
    press(left);
    // Half a second would be ample for a 0.2 s move, so a wall still in place shows that one press
    // of two only counts.
    play(0.5f);
    EXPECT_EQ(wall.object().position(), Vec3(1, 0, 3));
    press(right);
    // Uneven frames: the last step lands wherever, the final placement is exact.
    for (const float dt : {0.013f, 0.031f, 0.007f, 0.05f, 0.021f, 0.06f, 0.04f, 0.03f})
        world.frame(dt);
    // The eight steps add up to 0.252 s against a duration of 0.2 s, and no partial sum is 0.2, so
    // an exact position shows that the overshoot is not kept.
    EXPECT_EQ(wall.object().position(), Vec3(1, 0, 5));
    EXPECT_EQ(wall._curButtonsPressed, 2);
}

TEST_F(Buttons, EachPressBeyondTheRequiredOnesMovesTheWallAgain) {
    MovingWall& wall = makeWall({0, -1.6f, 0});
    world.frame(0.02f);
    wall.Activate();
    play(0.5f);
    // The second move starts where the first ended: -1.6 twice gives y = -3.2.
    wall.Activate();
    play(0.5f);
    EXPECT_EQ(wall.object().position(), Vec3(1, -3.2f, 3));
}

TEST_F(Buttons, ARotatedWallStepsAlongItsOwnAxesButEndsAtItsWorldTarget) {
    MovingWall& wall = makeWall({0, 0, 2});
    // Turned by 90 degrees, the wall's own +z is world +x, so its steps lead away from x = 1,
    // while the target is (1, 0, 3) + (0, 0, 2) in world axes.
    wall.object().setRotation(Quat::euler(0, 90, 0));
    world.frame(0.02f);
    wall.Activate();
    play(0.1f);
    EXPECT_GT(wall.object().position().x, 1.5f) << "half way along its own forward, world +x";
    play(0.2f);
    EXPECT_EQ(wall.object().position(), Vec3(1, 0, 5));
}

TEST_F(Buttons, WithNoDurationTheWallJumpsAndTheCapStays) {
    MovingWall& wall = makeWall({2, 0, 0}, 0);
    WallButton& button = makeButton(&wall);
    // With both times at zero the press completes inside the callback, so the results are read
    // without another frame.
    button._activationTime = 0;
    world.frame(0.02f);
    press(button);
    EXPECT_EQ(wall.object().position(), Vec3(3, 0, 3));
    EXPECT_TRUE(button._collider->isTrigger());
    EXPECT_EQ(button._button->localPosition(), Vec3(0, 0, 0));
}

TEST_F(Buttons, AButtonSetsOffABombItDrives) {
    Object& o = world.createObject("Bomb");
    Object& whole = world.createObject("Unbroken", &o);
    Object& debris = world.createObject("Debris", &o);
    debris.setActive(false);
    auto& bomb = o.addComponent<Bomb>();
    bomb._unbrokenVersion = &whole;
    bomb._brokenVersion = &debris;
    WallButton& button = makeButton(&bomb);
    world.frame(0.02f);
    press(button);
    // The swap shows without a further frame; the bomb hangs on the same _relatedObject link as a
    // wall.
    EXPECT_FALSE(whole.activeSelf());
    EXPECT_TRUE(debris.activeSelf());
}

}  // namespace
