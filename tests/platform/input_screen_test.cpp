/*
 * Checks that Screen derives its orientation from its size and that resize() replaces the safe
 * area along with the size.
 */
#include <gtest/gtest.h>

#include "platform/input/screen.h"

namespace platform {
namespace {

TEST(InputScreen, OrientationIsPortraitUnlessWiderThanTall) {
    struct Case {
        int width, height;
        Orientation orientation;
    };
    // The square case settles the tie: equal sides count as portrait.
    for (const Case& c :
         {Case{540, 960, Orientation::Portrait}, Case{960, 540, Orientation::Landscape},
          Case{800, 800, Orientation::Portrait}}) {
        Screen s;
        s.resize(c.width, c.height);
        EXPECT_EQ(s.orientation(), c.orientation) << c.width << "x" << c.height;
    }
}

TEST(InputScreen, ResizeMakesTheWholeScreenSafe) {
    Screen s;
    // Starts from an inset area, so a resize that left the old one in place would fail.
    s.safeArea = {0, 90, 1080, 2160};
    s.resize(2340, 1080);
    EXPECT_EQ(s.width, 2340);
    EXPECT_EQ(s.height, 1080);
    EXPECT_FLOAT_EQ(s.safeArea.x, 0);
    EXPECT_FLOAT_EQ(s.safeArea.y, 0);
    EXPECT_FLOAT_EQ(s.safeArea.width, 2340);
    EXPECT_FLOAT_EQ(s.safeArea.height, 1080);
}

}  // namespace
}  // namespace platform
