#include <gtest/gtest.h>

#include "game/screen/SafeArea.h"
#include "platform/input/screen.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

class UiSafeArea : public testing::Test {
protected:
    UiSafeArea() {
        world.screen().resize(1080, 2340);
        world.screen().safeArea = {0, 90, 1080, 2160};
        panel = &world.createObject("Panel").addComponent<RectTransform>();
    }

    World world;
    RectTransform* panel = nullptr;
};

void expectAnchors(const RectTransform& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.anchorMin().x, min.x, 1e-6f);
    EXPECT_NEAR(r.anchorMin().y, min.y, 1e-6f);
    EXPECT_NEAR(r.anchorMax().x, max.x, 1e-6f);
    EXPECT_NEAR(r.anchorMax().y, max.y, 1e-6f);
}

TEST_F(UiSafeArea, CreationFitsThePanelToTheSafeArea) {
    auto& area = panel->object().addComponent<SafeArea>();
    expectAnchors(*panel, {0, 0.03846154f}, {1, 0.96153846f});
    EXPECT_EQ(area.LastScreenWidth, 1080);
    EXPECT_EQ(area.LastScreenHeight, 2340);
}

TEST_F(UiSafeArea, AnAxisThatDoesNotConformSpansTheScreen) {
    auto& area = panel->object().addComponent<SafeArea>();
    area.ConformY = false;
    area.ApplySafeArea(world.screen().safeArea);
    expectAnchors(*panel, {0, 0}, {1, 1});
    EXPECT_EQ(area.LastSafeArea.y, 90);
    EXPECT_EQ(area.LastSafeArea.height, 2160);
}

TEST_F(UiSafeArea, ARotationRefitsAndNothingElseDoes) {
    auto& area = panel->object().addComponent<SafeArea>();
    panel->setAnchorMin({0.5f, 0.5f});  // a refit would overwrite this
    area.Refresh();
    EXPECT_EQ(panel->anchorMin(), (Vec2{0.5f, 0.5f}));

    world.screen().resize(2340, 1080);
    world.screen().safeArea = {90, 0, 2160, 1080};
    world.frame(1.0f / 60);
    expectAnchors(*panel, {0.03846154f, 0}, {0.96153846f, 1});
}

TEST_F(UiSafeArea, SimulatedPhonesOnlyApplyInTheEditor) {
    SafeArea::Sim = SafeArea::SimDevice::iPhoneX;
    auto& area = panel->object().addComponent<SafeArea>();
    EXPECT_EQ(area.GetSafeArea().y, 90);
    world.time().isEditor = true;
    EXPECT_NEAR(area.GetSafeArea().y, 2340 * 0.04187192f, 1e-2f);
    SafeArea::Sim = SafeArea::SimDevice::None;
}

// A square screen sits on the line between the two orientations, and the component reads it
// two ways: as portrait for the refit (a screen at least as tall as it is wide), but as not
// taller than wide when it picks a simulated phone's area, which gives the landscape one.
TEST_F(UiSafeArea, ASquareScreenIsFittedAsPortrait) {
    world.screen().resize(1000, 1000);
    world.screen().safeArea = {0, 50, 1000, 900};
    auto& area = panel->object().addComponent<SafeArea>();
    expectAnchors(*panel, {0, 0.05f}, {1, 0.95f});
    EXPECT_EQ(area.LastOrientation, SafeArea::FitOrientation::Portrait);
}

TEST_F(UiSafeArea, ASimulatedPhoneOnASquareScreenTakesItsLandscapeArea) {
    world.screen().resize(1000, 1000);
    world.screen().safeArea = {0, 50, 1000, 900};
    world.time().isEditor = true;
    SafeArea::Sim = SafeArea::SimDevice::iPhoneX;
    auto& area = panel->object().addComponent<SafeArea>();
    SafeArea::Sim = SafeArea::SimDevice::None;
    // iPhone X landscape: (0.054187194, 0.056, 0.89162564, 0.944) of the screen
    expectAnchors(*panel, {0.054187194f, 0.056f}, {0.94581283f, 1});
    EXPECT_EQ(area.LastOrientation, SafeArea::FitOrientation::Portrait);
}

TEST_F(UiSafeArea, AnObjectWithoutARectangleDestroysItself) {
    Object& bare = world.createObject("Bare");
    bare.addComponent<SafeArea>();
    EXPECT_TRUE(bare.destroyed());
}

}  // namespace
