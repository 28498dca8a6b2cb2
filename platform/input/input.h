#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/key.h"

namespace platform {

inline constexpr int mouseButtonCount = 3;  // 0 left, 1 right, 2 middle

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Why the player stopped seeing or reaching the game: its window lost the keyboard focus, was
// minimised, or (in a browser) its page was hidden.
enum class FocusLoss { Unfocused, Minimised, Hidden };

struct Touch {
    int fingerId = 0;
    Vec2 position{};       // pixels, origin at the bottom-left of the screen, y up
    Vec2 deltaPosition{};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The input state the game reads, one frame at a time. The window backend or a script feeds it:
// beginFrame() opens a frame, and the events fed until the next beginFrame() belong to it.
//
// Each touch phase is seen for at least one frame. A touch stays Began for the frame it went down
// in; a lift or cancel in that same frame is held back and shows as Ended (Canceled) the next
// frame, and the touch is gone the frame after. Events for a finger that has one held back wait
// behind it, so a finger that goes down, up and down again in one frame shows Began, Ended, Began.
//
// Mouse buttons: 0 left, 1 right, 2 middle. A press and release in one frame set both the down and
// the up flag of that frame and leave the button not held.
class Input {
public:
    // --- what the game sees this frame
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touches in the order their fingers went down. An index out of range gives an empty touch.
    const Touch& touch(int index) const;
    bool mouseButton(int button) const;      // held
    bool mouseButtonDown(int button) const;  // went down this frame
    bool mouseButtonUp(int button) const;    // released this frame
    Vec2 mousePosition() const { return mousePosition_; }
    bool keyDown(Key key) const;  // went down this frame
    bool touchSupported() const { return touchSupported_; }
    // Whether the game is in front of the player; true until the first loss.
    bool hasFocus() const { return focused_; }
    // The game went out of sight or reach this frame.
    bool focusLost() const { return focusLostNow_; }

    // --- fed by the window backend or a script
    // Clears the per-frame flags, removes the touches that ended or were cancelled last frame,
    // turns Began and Moved into Stationary, then applies the finger events held back.
    void beginFrame();
    void pressMouse(int button, Vec2 position);
    void releaseMouse(int button, Vec2 position);
    void moveMouse(Vec2 position);
    void touchDown(int fingerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchUp(int fingerId, Vec2 position);
    void touchCancel(int fingerId);
    void pressKey(Key key);
    void setTouchSupported(bool supported) { touchSupported_ = supported; }
    // A loss while already out of focus, or a return while in focus, changes nothing.
    void loseFocus(FocusLoss why);
    void regainFocus();
    // Forgets every touch, button and key (whether touch is supported, and the focus, are kept).
    void reset();

private:
    struct FingerEvent {
        enum class Kind { Down, Move, Up, Cancel } kind;
        int fingerId;
        Vec2 position;
    };

    void apply(const FingerEvent& event);
    bool isHeldBack(int fingerId) const;
    Touch* find(int fingerId);

    std::vector<Touch> touches_;
    std::vector<FingerEvent> heldBack_;  // applied at the next beginFrame(), in order
    std::array<bool, mouseButtonCount> mouseHeld_{};
    std::array<bool, mouseButtonCount> mouseDown_{};
    std::array<bool, mouseButtonCount> mouseUp_{};
    Vec2 mousePosition_{};
    std::bitset<keyCount> keysDown_;
    bool touchSupported_ = false;
    bool focused_ = true;
    bool focusLostNow_ = false;
};

}  // namespace platform
