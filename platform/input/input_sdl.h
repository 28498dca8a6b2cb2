#pragma once

#include "platform/input/pointer_feed.h"

namespace platform {

class Input;

// What the window's events asked for, besides input.
struct WindowEvents {
    bool quit = false;
    bool toggleDevelopmentView = false;  // the backquote key went down (it is no game key)
};

// The window's size in points, which its events are measured in (origin top-left), and in
// framebuffer pixels, which input is given in (origin bottom-left).
struct WindowSize {
    int pointWidth = 0, pointHeight = 0;
    int pixelWidth = 0, pixelHeight = 0;
};

// Reads every pending SDL event: pointer, keys and the window's focus and visibility go to
// `input` (pointers through `feed`), the rest come back as WindowEvents.
WindowEvents pumpSdlEvents(WindowSize window, Input& input, PointerFeed& feed);

}  // namespace platform
