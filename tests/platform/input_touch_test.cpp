/*
 * Checks the life of a touch in Input: Began in the frame of the press, then Moved or Stationary,
 * then Ended or Canceled for one frame, after which beginFrame() removes it. A frame shows one
 * phase per touch, so a lift in the frame of its press is held back until the next. The tests feed
 * events by finger id and read touches by index, in the order the fingers went down.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace platform {
namespace {

class InputTouches : public ::testing::Test {
protected:
    // The touch of a finger this frame; fails the test when there is none.
    const Touch& touchOf(int fingerId) {
        // Searches by finger because an index shifts when an earlier touch goes away.
        for (int i = 0; i < input.touchCount(); ++i) {
            if (input.touch(i).fingerId == fingerId) return input.touch(i);
        }
        // The ASSERT macros need a function returning void, so this records the failure and
        // carries on to a return.
        ADD_FAILURE() << "no touch for finger " << fingerId;
        return input.touch(-1);
    }

    Input input;
};

TEST_F(InputTouches, PhasesFollowTheFingerAcrossFrames) {
    input.beginFrame();
    input.touchDown(1, {100, 200});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(touchOf(1).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(touchOf(1).position.y, 200);

    input.beginFrame();
    // The delta spans the frame, not the last event: from (100, 200) to (130, 190) it is (30,
    // -10), though the second move alone covers (20, -5).
    input.touchMove(1, {110, 195});
    input.touchMove(1, {130, 190});
    EXPECT_EQ(touchOf(1).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(touchOf(1).position.x, 130);
    EXPECT_FLOAT_EQ(touchOf(1).deltaPosition.x, 30);
    EXPECT_FLOAT_EQ(touchOf(1).deltaPosition.y, -10);

    // With no event in the frame the phase falls back to Stationary and the delta to zero, while
    // the position stays.
    input.beginFrame();
    EXPECT_EQ(touchOf(1).phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(touchOf(1).deltaPosition.x, 0);
    EXPECT_FLOAT_EQ(touchOf(1).position.x, 130);

    input.beginFrame();
    input.touchUp(1, {140, 190});
    EXPECT_EQ(touchOf(1).phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(touchOf(1).position.x, 140);

    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTouches, CancelEndsTheTouchWhereItWas) {
    input.beginFrame();
    input.touchDown(4, {10, 20});
    input.beginFrame();
    // A cancel brings no position, so the last known one is kept.
    input.touchCancel(4);
    EXPECT_EQ(touchOf(4).phase, TouchPhase::Canceled);
    EXPECT_FLOAT_EQ(touchOf(4).position.x, 10);
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

// A tap shorter than a frame must still show its press, then its end.
TEST_F(InputTouches, LiftInTheFrameOfThePressShowsOnTheNextFrame) {
    struct Case {
        const char* name;
        bool cancel;
        TouchPhase end;
    };
    for (const Case& c :
         {Case{"up", false, TouchPhase::Ended}, Case{"cancel", true, TouchPhase::Canceled}}) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's input, so that each case starts with no touches.
        Input input;
        input.beginFrame();
        input.touchDown(2, {50, 60});
        // A move in the frame of the press updates the position but leaves the phase at Began.
        input.touchMove(2, {55, 60});
        if (c.cancel) {
            input.touchCancel(2);
        } else {
            // The lift's position is held back together with the lift: this frame shows x 55, the
            // next one 58.
            input.touchUp(2, {58, 61});
        }
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(input.touch(0).position.x, 55);

        input.beginFrame();
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.touch(0).phase, c.end);
        EXPECT_FLOAT_EQ(input.touch(0).position.x, c.cancel ? 55 : 58);

        input.beginFrame();
        EXPECT_EQ(input.touchCount(), 0);
    }
}

TEST_F(InputTouches, TwoTapsOfOneFingerInOneFrameAreBothSeen) {
    input.beginFrame();
    input.touchDown(0, {1, 1});
    input.touchUp(0, {1, 1});
    input.touchDown(0, {9, 9});
    input.touchUp(0, {9, 9});

    std::vector<TouchPhase> seen;
    // The first pass reads the frame of the taps before opening another. The four phases then take
    // a frame each, and the fifth pass finds no touch.
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_LE(input.touchCount(), 1);
        if (input.touchCount() == 1) seen.push_back(input.touch(0).phase);
        input.beginFrame();
    }
    EXPECT_EQ(seen, (std::vector{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                 TouchPhase::Ended}));
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTouches, TouchesKeepTheOrderTheirFingersWentDown) {
    input.beginFrame();
    // The ids go down as 7, 3, 9, so a list sorted by id would fail.
    input.touchDown(7, {0, 0});
    input.beginFrame();
    input.touchDown(3, {5, 5});
    input.touchDown(9, {6, 6});
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.touch(0).fingerId, 7);
    EXPECT_EQ(input.touch(1).fingerId, 3);
    EXPECT_EQ(input.touch(2).fingerId, 9);

    // Finger 7 is still listed as Ended in this frame; the next beginFrame() removes it and finger
    // 3 moves up to index 0.
    input.beginFrame();
    input.touchUp(7, {0, 0});
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).fingerId, 3);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTouches, EventsOfFingersThatAreNotDownAreIgnored) {
    input.beginFrame();
    input.touchMove(5, {1, 1});
    input.touchUp(5, {1, 1});
    input.touchCancel(5);
    EXPECT_EQ(input.touchCount(), 0);
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);

    input.touchDown(5, {1, 1});
    input.beginFrame();
    // The finger is still listed after this but no longer down, so the later move must not shift
    // it from x 2 to 3.
    input.touchUp(5, {2, 2});
    input.touchMove(5, {3, 3});  // after the lift: stale
    EXPECT_EQ(touchOf(5).phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(touchOf(5).position.x, 2);
}

TEST_F(InputTouches, ResetForgetsTouchesAndHeldBackLifts) {
    input.beginFrame();
    input.touchDown(1, {1, 1});
    // Leaves a lift waiting for the next frame, which reset() must drop along with the touch.
    input.touchUp(1, {1, 1});
    input.setTouchSupported(true);
    input.reset();
    EXPECT_EQ(input.touchCount(), 0);
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    // Touch support is a setting rather than a pending event, so it outlives the reset.
    EXPECT_TRUE(input.touchSupported());
}

}  // namespace
}  // namespace platform
