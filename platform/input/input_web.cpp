/*
 * Collects the browser's touch, mouse, key and focus events between frames and replays them into
 * Input when the next frame opens. The handlers get the WebInput as their user pointer, turn what
 * they receive into the game's own events and append those to its lists. feed() opens the frame
 * first and then empties the lists into it: pointers, keys, focus changes. The browser holds the
 * object's address from construction on, so the destructor has to take the handlers away again.
 */
#include "platform/input/input_web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <optional>
#include <string_view>

#include "platform/input/input.h"

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";

// CSS pixels from the canvas's top-left to drawing-buffer pixels from its bottom-left.
Vec2 pixelOf(const PointerSurface& surface, double x, double y) {
    // With a ratio of 2 and a buffer 1200 pixels high, the CSS point (10, 20) becomes x = 20 and y
    // = 1200 - 40 = 1160.
    const float ratio = surface.pixelRatio();
    return {static_cast<float>(x) * ratio,
            static_cast<float>(surface.height()) - static_cast<float>(y) * ratio};
}

// The browser's key names ("a", "F1", " ", "ArrowLeft", "Escape") as the game's keys.
std::optional<Key> keyOf(std::string_view name) {
    // keyFromName knows this key as "Space", not as a blank.
    if (name == " ") return Key::Space;
    // "ArrowLeft" becomes "Left", the name in the key table.
    if (name.starts_with("Arrow")) name.remove_prefix(5);
    return keyFromName(name);
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& self = *static_cast<WebInput*>(user);
    const PointerEvent::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PointerEvent::Kind::Down
                                    : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerEvent::Kind::Move
                                    : type == EMSCRIPTEN_EVENT_TOUCHEND
                                        ? PointerEvent::Kind::Up
                                        : PointerEvent::Kind::Cancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not take part in this event. Without the test,
        // lifting one finger would send Up for those still down.
        if (!t.isChanged) continue;
        PointerEvent p;
        p.device = PointerEvent::Device::Touch;
        p.kind = kind;
        p.id = t.identifier;
        p.position = pixelOf(self.surface(), t.targetX, t.targetY);
        self.pointer(p);
    }
    return EM_TRUE;  // no scrolling or zooming, and no mouse events made from the touch
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& self = *static_cast<WebInput*>(user);
    PointerEvent p;
    p.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PointerEvent::Kind::Down
             : type == EMSCRIPTEN_EVENT_MOUSEUP ? PointerEvent::Kind::Up
                                                : PointerEvent::Kind::Move;
    p.id = e->button;  // 0 left, 1 middle, 2 right in the browser
    // Swaps the browser's middle and right to the order PointerEvent uses: 1 becomes 2 and 2
    // becomes 1. Further buttons are left to the browser.
    if (p.id == 1 || p.id == 2) p.id = 3 - p.id;
    if (p.id > 2) return EM_FALSE;
    p.position = pixelOf(self.surface(), e->targetX, e->targetY);
    self.pointer(p);
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    auto& self = *static_cast<WebInput*>(user);
    // A held key counts as one press, however often the system repeats it.
    if (e->repeat) return EM_FALSE;
    const std::string_view name(e->key);
    if (name == "`") {
        self.toggleDevelopmentView();
        return EM_TRUE;
    }
    const auto key = keyOf(name);
    if (!key) return EM_FALSE;  // the browser keeps its own keys
    self.key(*key);
    return EM_TRUE;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* user) {
    auto& self = *static_cast<WebInput*>(user);
    if (type == EMSCRIPTEN_EVENT_BLUR)
        self.focus(FocusLoss::Unfocused);
    else
        self.focus(std::nullopt);
    return EM_FALSE;
}

// Registers the handlers, or removes them when `self` is null, since a null callback clears the
// slot. Keys are taken from the window because the canvas need not have the keyboard focus.
void listen(WebInput* self) {
    emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, self ? onTouch : nullptr);
    emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, self ? onTouch : nullptr);
    emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, self ? onTouch : nullptr);
    emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, self ? onTouch : nullptr);
    emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, self ? onMouse : nullptr);
    emscripten_set_mousemove_callback(kCanvas, self, EM_TRUE, self ? onMouse : nullptr);
    emscripten_set_mouseup_callback(kCanvas, self, EM_TRUE, self ? onMouse : nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                                    self ? onKey : nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE,
                                 self ? onFocus : nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE,
                                  self ? onFocus : nullptr);
}

}  // namespace

WebInput::WebInput(const PointerSurface& surface) : surface_(surface) {
    listen(this);
}

WebInput::~WebInput() {
    listen(nullptr);
}

WebInput::Frame WebInput::feed(Input& input) {
    // Must come before the replay, so that the presses below belong to the new frame.
    input.beginFrame();
    input.setTouchSupported(EM_ASM_INT({ return navigator.maxTouchPoints > 0; }) != 0);
    for (const PointerEvent& p : pointers_) feed_.apply(p, input);
    for (const Key key : keys_) input.pressKey(key);
    // Replayed in order, so a blur and a return between two frames reach Input as both calls.
    for (const auto& why : focus_) {
        if (why)
            input.loseFocus(*why);
        else
            input.regainFocus();
    }
    // Cleared here and not in clearHeld(), which drop() also uses and which must leave focus
    // changes alone.
    focus_.clear();
    // Copied before clearHeld() resets the flag.
    const Frame frame{toggle_};
    clearHeld();
    return frame;
}

void WebInput::drop() {
    // A fresh feed knows no fingers, so later moves and lifts of the old ones are ignored until
    // they go down again.
    feed_ = PointerFeed();
    clearHeld();
}

void WebInput::clearHeld() {
    pointers_.clear();
    keys_.clear();
    toggle_ = false;
}

}  // namespace platform
