#pragma once

#include "platform/input/pointer_feed.h"

namespace platform {

class Input;
class Window;

// What the window's events asked for, besides input.
struct WindowEvents {
    bool quit = false;
    bool toggleDevelopmentView = false;  // the backquote key went down (it is no game key)
};

// Reads every pending SDL event: pointer, keys and the window's focus and visibility go to
// `input` (pointers through `feed`), the rest come back as WindowEvents.
WindowEvents pumpSdlEvents(const Window& window, Input& input, PointerFeed& feed);

}  // namespace platform
