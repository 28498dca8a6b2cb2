/*
 * Checks that PointerFeed turns system pointer events into Input calls so that one physical action
 * counts once. Events marked as synthesized, which are copies of a touch as mouse or of a mouse as
 * touch, are dropped, and the rest go to the touch or mouse side of Input. The system's large
 * finger ids become small ones that are reused after a lift.
 */
#include "platform/input/input_sdl.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"

using namespace platform;

namespace {

using Device = PointerEvent::Device;
using Kind = PointerEvent::Kind;

class InputSdlFeed : public testing::Test {
protected:
    void send(Device device, Kind kind, std::int64_t id, Vec2 at, bool synthesized = false) {
        feed.apply({device, kind, synthesized, id, at}, input);
    }

    Input input;
    // One feed has to see a finger from press to lift, because the small id given at the press is
    // needed again for its later events.
    PointerFeed feed;
};

// A tap on a touch screen: the finger's events and the mouse copies the system makes of them.
TEST_F(InputSdlFeed, OneTouchGivesOnePress) {
    input.beginFrame();
    send(Device::Touch, Kind::Down, 9001, {100, 200});
    send(Device::Mouse, Kind::Move, 0, {100, 200}, true);
    send(Device::Mouse, Kind::Down, 0, {100, 200}, true);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    // The system id 9001 comes out as 0, the lowest free id.
    EXPECT_EQ(input.touch(0).fingerId, 0);
    EXPECT_FALSE(input.mouseButtonDown(0));

    input.beginFrame();
    send(Device::Touch, Kind::Up, 9001, {100, 200});
    send(Device::Mouse, Kind::Up, 0, {100, 200}, true);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(input.mouseButtonUp(0));
    EXPECT_FALSE(input.mouseButton(0));
}

TEST_F(InputSdlFeed, OneClickGivesOnePressAndNoTouch) {
    input.beginFrame();
    send(Device::Mouse, Kind::Down, 0, {30, 40});
    // The copy also runs the other way: here the system makes a touch of a mouse click, and it
    // must not count.
    send(Device::Touch, Kind::Down, -1, {30, 40}, true);
    EXPECT_TRUE(input.mouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), (Vec2{30, 40}));
    EXPECT_EQ(input.touchCount(), 0);
    input.beginFrame();
    send(Device::Mouse, Kind::Move, 0, {35, 45});
    send(Device::Mouse, Kind::Up, 0, {35, 45});
    EXPECT_TRUE(input.mouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), (Vec2{35, 45}));
}

TEST_F(InputSdlFeed, FingersGetTheLowestFreeSmallId) {
    input.beginFrame();
    // Finger 111 takes id 0 and 222 takes id 1. Once 111 has lifted, 333 gets the free 0 while 222
    // keeps its 1.
    send(Device::Touch, Kind::Down, 111, {1, 1});
    send(Device::Touch, Kind::Down, 222, {2, 2});
    input.beginFrame();
    send(Device::Touch, Kind::Up, 111, {1, 1});
    send(Device::Touch, Kind::Move, 222, {3, 3});
    input.beginFrame();
    send(Device::Touch, Kind::Down, 333, {4, 4});
    send(Device::Touch, Kind::Move, 444, {5, 5});  // never went down: ignored
    ASSERT_EQ(input.touchCount(), 2);
    // Touches stay in the order of their presses, so the index is not the finger id: 222 is at
    // index 0 with id 1.
    EXPECT_EQ(input.touch(0).fingerId, 1);
    EXPECT_EQ(input.touch(0).position, (Vec2{3, 3}));
    EXPECT_EQ(input.touch(1).fingerId, 0);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);
}

}  // namespace
