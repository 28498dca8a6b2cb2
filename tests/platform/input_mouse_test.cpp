/*
 * Checks how Input turns mouse events into a held state, which lasts until the release, and down
 * and up flags, which last until the next beginFrame(). Each step feeds events and then compares
 * all three flags at once, so a flag left over from an earlier frame fails the test.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace platform {
namespace {

struct Flags {
    bool held, down, up;
    bool operator==(const Flags&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Flags.
void PrintTo(const Flags& f, std::ostream* os) {
    *os << "{held " << f.held << ", down " << f.down << ", up " << f.up << "}";
}

Flags flagsOf(const Input& input, int button) {
    return {input.mouseButton(button), input.mouseButtonDown(button), input.mouseButtonUp(button)};
}

TEST(InputMouse, ButtonFlagsLastOneFrame) {
    Input input;
    input.beginFrame();
    input.pressMouse(0, {10, 20});
    EXPECT_EQ(flagsOf(input, 0), (Flags{true, true, false}));

    input.beginFrame();
    EXPECT_EQ(flagsOf(input, 0), (Flags{true, false, false}));

    input.beginFrame();
    input.releaseMouse(0, {30, 40});
    EXPECT_EQ(flagsOf(input, 0), (Flags{false, false, true}));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 30);

    input.beginFrame();
    EXPECT_EQ(flagsOf(input, 0), (Flags{false, false, false}));
}

TEST(InputMouse, ClickWithinOneFrameSetsBothFlags) {
    Input input;
    input.beginFrame();
    // Held ends up false, yet both one-frame flags stay set; code that polls once per frame would
    // otherwise miss a quick click.
    input.pressMouse(0, {5, 5});
    input.releaseMouse(0, {5, 5});
    EXPECT_EQ(flagsOf(input, 0), (Flags{false, true, true}));
    input.beginFrame();
    EXPECT_EQ(flagsOf(input, 0), (Flags{false, false, false}));
}

TEST(InputMouse, ButtonsAreIndependentAndUnknownOnesIgnored) {
    Input input;
    input.beginFrame();
    input.pressMouse(1, {0, 0});
    // Buttons 3 and -1 lie just outside the known 0 to 2 and must not set the flags of a
    // neighbour.
    input.pressMouse(3, {0, 0});
    input.pressMouse(-1, {0, 0});
    EXPECT_EQ(flagsOf(input, 0), (Flags{false, false, false}));
    EXPECT_EQ(flagsOf(input, 1), (Flags{true, true, false}));
    EXPECT_EQ(flagsOf(input, 2), (Flags{false, false, false}));
    EXPECT_EQ(flagsOf(input, 3), (Flags{false, false, false}));
}

TEST(InputMouse, PositionFollowsMovesAndPresses) {
    Input input;
    input.moveMouse({12, 900});
    EXPECT_FLOAT_EQ(input.mousePosition().x, 12);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 900);
    input.pressMouse(0, {3, 4});
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.mousePosition().x, 3);  // kept across frames
    // Button 0 is still held from the press above, so only reset() can have cleared it.
    input.reset();
    EXPECT_EQ(flagsOf(input, 0), (Flags{false, false, false}));
}

}  // namespace
}  // namespace platform
