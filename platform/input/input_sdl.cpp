/*
 * Drains the SDL event queue once per call and translates what it finds. Window and app events
 * change the focus in Input, key presses go to Input as Key values, and mouse and finger events
 * become PointerEvents in framebuffer pixels that are handed to the PointerFeed. Quit requests and
 * the development view toggle are returned to the caller instead.
 */
#include "platform/input/input_sdl.h"

#include <SDL.h>

#include <optional>

#include "platform/input/input.h"

namespace platform {

namespace {

// The three ranges are mapped by offset, so Key must list its letters, digits and function keys
// consecutively and in SDL's order. For example, SDLK_c is SDLK_a + 2 and becomes Key::A + 2. Keys
// not covered here give nullopt.
std::optional<Key> keyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return std::nullopt;
    }
}

int mouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Converts window points (origin top-left) into framebuffer pixels (origin bottom-left).
class PixelMapper {
public:
    // The scale is pixels per point, or 1 when the window has no size in points, which avoids
    // dividing by zero. With 800x600 points and 1600x1200 pixels it is 2, so point (100, 50)
    // becomes pixel (200, 1200 - 100) = (200, 1100).
    explicit PixelMapper(WindowSize w)
        : width_(static_cast<float>(w.pixelWidth)),
          height_(static_cast<float>(w.pixelHeight)),
          scaleX_(w.pointWidth > 0 ? width_ / static_cast<float>(w.pointWidth) : 1),
          scaleY_(w.pointHeight > 0 ? height_ / static_cast<float>(w.pointHeight) : 1) {}

    Vec2 fromPoints(int x, int y) const {
        return {static_cast<float>(x) * scaleX_, height_ - static_cast<float>(y) * scaleY_};
    }
    // SDL gives finger positions as fractions of the window, so they scale by the pixel size
    // directly: (0.25, 0.25) in 1600x1200 becomes (400, 900).
    Vec2 fromNormalised(float x, float y) const { return {x * width_, height_ - y * height_}; }

private:
    // Members are initialised in this order, and the scales are computed from width_ and height_,
    // so those two must stay first.
    float width_, height_, scaleX_, scaleY_;
};

std::optional<PointerEvent> pointerEvent(const SDL_Event& e, const PixelMapper& pixels) {
    PointerEvent p;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            p.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
            // SDL can report a touch a second time as a mouse event, marked by this id. The flag
            // lets the receiver tell such copies from real mouse input; finger events made from
            // the mouse are marked likewise below.
            p.synthesized = e.button.which == SDL_TOUCH_MOUSEID;
            p.id = mouseButton(e.button.button);
            // Buttons other than left, right and middle have no index in Input, so their events
            // are dropped.
            if (p.id < 0) return std::nullopt;
            p.position = pixels.fromPoints(e.button.x, e.button.y);
            return p;
        case SDL_MOUSEMOTION:
            p.kind = PointerEvent::Kind::Move;
            p.synthesized = e.motion.which == SDL_TOUCH_MOUSEID;
            p.position = pixels.fromPoints(e.motion.x, e.motion.y);
            return p;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            p.device = PointerEvent::Device::Touch;
            p.kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                     : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                              : PointerEvent::Kind::Move;
            p.synthesized = e.tfinger.touchId == SDL_MOUSE_TOUCHID;
            p.id = e.tfinger.fingerId;
            p.position = pixels.fromNormalised(e.tfinger.x, e.tfinger.y);
            return p;
        default:
            return std::nullopt;
    }
}

// Focus and visibility: the game pauses when the player can no longer see or reach it.
void applyWindowEvent(Uint8 event, Input& input) {
    // One action may raise several of these events, such as a focus loss along with a minimise.
    // Input ignores a loss while already unfocused, so the repeats do no harm.
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input.loseFocus(FocusLoss::Unfocused);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            input.loseFocus(FocusLoss::Minimised);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            input.regainFocus();
            break;
        default:
            break;
    }
}

}  // namespace

// Call it after Input::beginFrame(), which would otherwise clear the presses fed here before the
// game sees them. All events of one call are mapped with the window size passed in, even if a
// resize is among them.
WindowEvents pumpSdlEvents(WindowSize window, Input& input, PointerFeed& feed) {
    WindowEvents out;
    const PixelMapper pixels(window);
    // Asked again on each call, so a change in the number of touch devices is picked up.
    input.setTouchSupported(SDL_GetNumTouchDevices() > 0);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            out.quit = true;
        } else if (e.type == SDL_WINDOWEVENT) {
            applyWindowEvent(e.window.event, input);
        } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
            input.loseFocus(FocusLoss::Hidden);
        } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
            input.regainFocus();
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Keycode code = e.key.keysym.sym;
            // keyOf() has no entry for the backquote, so this key sets the flag without reaching
            // Input. Holding it down does not toggle repeatedly, because repeats are filtered out
            // above.
            if (code == SDLK_BACKQUOTE) out.toggleDevelopmentView = true;
            if (const auto key = keyOf(code)) input.pressKey(*key);
        } else if (const auto pointer = pointerEvent(e, pixels)) {
            feed.apply(*pointer, input);
        }
    }
    return out;
}

}  // namespace platform
