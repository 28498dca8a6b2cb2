/*
 * Checks that InputScript plays timed events into an Input. Events may be added in any order;
 * feedUntil() hands over those due up to and including the given time, earliest first, and
 * nextTime() and finished() tell what is left. The script does not open frames, so the tests call
 * beginFrame() themselves before feeding.
 */
#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

using Kind = InputEvent::Kind;

TEST(InputScript, FeedsEventsWhenTheirTimeComes) {
    InputScript script;
    script.add({0.30, Kind::Up, {30, 30}});
    script.add({0.10, Kind::Down, {10, 10}});
    script.add({0.20, Kind::Move, {20, 20}});
    EXPECT_DOUBLE_EQ(script.nextTime(), 0.10);

    Input input;
    input.beginFrame();
    script.feedUntil(0.05, input);
    EXPECT_FALSE(input.mouseButtonDown(0));

    script.feedUntil(0.10, input);  // due exactly now
    EXPECT_TRUE(input.mouseButtonDown(0));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 10);
    EXPECT_DOUBLE_EQ(script.nextTime(), 0.20);

    input.beginFrame();
    // Time 0.29 takes in the move at 0.20 but not the lift at 0.30, so the button is still held.
    script.feedUntil(0.29, input);
    EXPECT_TRUE(input.mouseButton(0));
    EXPECT_FALSE(input.mouseButtonDown(0));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 20);
    EXPECT_FALSE(script.finished());

    input.beginFrame();
    script.feedUntil(5, input);
    EXPECT_TRUE(input.mouseButtonUp(0));
    EXPECT_TRUE(script.finished());
    // Infinity compares later than any real time, so an empty script never looks due.
    EXPECT_TRUE(std::isinf(script.nextTime()));
}

TEST(InputScript, EventsOfEqualTimeKeepTheirOrder) {
    InputScript script;
    // The order shows in the result: a move fed before its press would be ignored, and finger 3
    // would stay at x 1 instead of 4.
    script.add({0.5, Kind::TouchDown, {1, 1}, 3});
    script.add({0.5, Kind::TouchMove, {4, 1}, 3});
    script.add({0.5, Kind::TouchDown, {2, 2}, 8});
    script.add({0.5, Kind::TouchUp, {6, 1}, 3});

    Input input;
    input.beginFrame();
    script.feedUntil(0.5, input);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).fingerId, 3);
    EXPECT_FLOAT_EQ(input.touch(0).position.x, 4);  // moved after going down, lift held back
    EXPECT_EQ(input.touch(1).fingerId, 8);
    input.beginFrame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
}

TEST(InputScript, EventAddedLateIsStillFed) {
    InputScript script;
    script.add({1.0, Kind::Key, {}, 0, Key::Escape});
    Input input;
    script.feedUntil(1.0, input);
    ASSERT_TRUE(script.finished());

    script.add({0.5, Kind::Key, {}, 0, Key::D});  // earlier than what was fed already
    EXPECT_FALSE(script.finished());
    EXPECT_DOUBLE_EQ(script.nextTime(), 0.5);
    input.beginFrame();
    script.feedUntil(1.5, input);
    EXPECT_TRUE(input.keyDown(Key::D));
    // Escape was fed in the first call; a late event must not make the script replay it.
    EXPECT_FALSE(input.keyDown(Key::Escape));
}

}  // namespace
}  // namespace platform
