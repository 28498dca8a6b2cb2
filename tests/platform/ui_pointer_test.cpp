#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/ui/ui.h"
#include "../test_world.h"

using namespace platform;

namespace {

// Two blocking panels, a decoration that lets the pointer through, and a hidden and a disabled
// panel that would otherwise block.
class UiPointer : public testing::Test {
protected:
    UiPointer() {
        blocker("Top Bar", {0, 860, 540, 100});
        blocker("Pause Button", {440, 20, 80, 80});
        blocker("Decoration", {0, 0, 540, 960}).blocksRaycasts = false;
        Object& hidden = world.createObject("Hidden Panel");
        blocker("Hidden", {0, 300, 100, 100}, &hidden);
        hidden.setActive(false);
        blocker("Disabled", {200, 300, 100, 100}).setEnabled(false);
    }

    PointerBlocker& blocker(const char* name, Rect rect, Object* parent = nullptr) {
        auto& b = world.createObject(name, parent).addComponent<PointerBlocker>();
        b.rect = rect;
        return b;
    }

    rebound_test::TestWorld world;
};

TEST_F(UiPointer, TheMouseIsOverUIInsideAnEnabledBlockingRectangle) {
    struct Case {
        Vec2 pixel;
        bool over;
    };
    for (const Case& c : {
             Case{{270, 900}, true},   // top bar
             Case{{0, 860}, true},     // its lower-left corner is inside
             Case{{270, 960}, false},  // its upper edge is not
             Case{{480, 60}, true},    // pause button
             Case{{430, 60}, false},   // beside it: only the decoration
             Case{{50, 350}, false},   // under the hidden panel
             Case{{250, 350}, false},  // under the disabled one
         }) {
        world.input().moveMouse(c.pixel);
        EXPECT_EQ(ui::isPointerOverUI(world), c.over) << c.pixel.x << ", " << c.pixel.y;
    }
}

TEST_F(UiPointer, EachFingerIsTestedAtItsOwnTouch) {
    world.input().moveMouse({480, 60});  // the mouse plays no part for fingers
    world.input().beginFrame();
    world.input().touchDown(3, {270, 900});
    world.input().touchDown(7, {270, 400});
    EXPECT_TRUE(ui::isPointerOverUI(world, 3));
    EXPECT_FALSE(ui::isPointerOverUI(world, 7));
    EXPECT_FALSE(ui::isPointerOverUI(world, 5));  // no such finger
    world.input().touchMove(7, {470, 50});
    EXPECT_TRUE(ui::isPointerOverUI(world, 7));
}

TEST(UiPointerEmpty, NothingBlocksInAWorldWithoutBlockers) {
    rebound_test::TestWorld world;
    world.input().moveMouse({10, 10});
    EXPECT_FALSE(ui::isPointerOverUI(world));
}

}  // namespace
