/*
 * Tests slow motion from its request to its end. The fixture builds a world with a main camera and
 * a Zoom given two virtual cameras, then runs one frame. The tests call the static Zoom::Activate
 * and read its effect in the world's time, the camera priorities and a static flag that outlives
 * each world.
 */
#include <gtest/gtest.h>

#include "game/GameState.h"
#include "game/aim/Zoom.h"
#include "game/play/GameManager.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "../test_world.h"

using namespace platform;

namespace {

class SlowMotion : public testing::Test {
protected:
    void SetUp() override {
        // Left true by an earlier test, the flag would make the first Activate count as a second
        // request, which changes nothing.
        Zoom::isSlowMoActivated = false;
        world.createObject("Game").addComponent<GameManager>();
        Object& main = world.createObject("Main Camera");
        main.setTag("MainCamera");
        main.setPosition({0, 15, -11});
        main.addComponent<Camera>();
        Object& zoomObject = world.createObject("Zoom");
        closeCamera =
            &world.createObject("Target Camera", &zoomObject).addComponent<VirtualCamera>();
        wideCamera =
            &world.createObject("Panorama Camera", &zoomObject).addComponent<VirtualCamera>();
        closeCamera->priority = wideCamera->priority = 0;
        zoom = &zoomObject.addComponent<Zoom>();
        zoom->_targetCamera = closeCamera;
        zoom->_panoramaCamera = wideCamera;
        world.frame(0);
    }
    void TearDown() override { resetGameState(); }

    rebound_test::TestWorld world;
    Zoom* zoom = nullptr;
    VirtualCamera* closeCamera = nullptr;
    VirtualCamera* wideCamera = nullptr;
    // Members are built in order of declaration, so world must stay above these two, which create
    // their objects in it before SetUp runs.
    Object& enemy = world.createObject("Enemy");
    Object& debris = world.createObject("Debris");
};

TEST_F(SlowMotion, StartsOnceWithItsScaleAStepToMatchAndTheCloseCamera) {
    EXPECT_EQ(closeCamera->object().position(), Vec3(0, 15, -11));  // moved to the main camera
    Zoom::Activate(&enemy, false);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.3f);
    // The step shrinks with the scale, 0.02 * 0.3 = 0.006, which keeps the number of steps per
    // real second the same.
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.006f);
    EXPECT_EQ(closeCamera->priority, 100);
    EXPECT_EQ(closeCamera->follow.get(), &enemy);
    EXPECT_EQ(closeCamera->lookAt.get(), &enemy);
    EXPECT_EQ(wideCamera->priority, 0);
    EXPECT_TRUE(Zoom::isSlowMoActivated);

    Zoom::Activate(&debris, true);  // a second request changes nothing
    EXPECT_EQ(closeCamera->follow.get(), &enemy);
    EXPECT_EQ(wideCamera->priority, 0);
}

TEST_F(SlowMotion, APanoramaRaisesOnlyTheWideCamera) {
    // Differs from the 0 set in SetUp, so a reset of this camera would show as well as a raise.
    closeCamera->priority = 5;
    Zoom::Activate(&debris, true);
    EXPECT_EQ(wideCamera->priority, 100);
    EXPECT_EQ(wideCamera->follow.get(), &debris);
    EXPECT_EQ(closeCamera->priority, 5);
}

TEST_F(SlowMotion, EndsWhenTheLevelIsCompletedOrTheZoomIsDestroyed) {
    Zoom::Activate(&enemy, false);
    GameManager::levelCompletedEvent.raise();
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f);
    EXPECT_EQ(closeCamera->priority, 0);
    EXPECT_EQ(wideCamera->priority, 0);
    EXPECT_FALSE(Zoom::isSlowMoActivated);

    // Takes effect because the event above cleared the flag.
    Zoom::Activate(&debris, true);
    world.destroy(zoom->object());  // the level is left during slow motion
    world.frame(0);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(Zoom::isSlowMoActivated);
}

}  // namespace
