#pragma once

#include "platform/core/math.h"

namespace platform {

enum class Orientation { Portrait, Landscape };

// The display as the game sees it: size in pixels, density and the safe area for content.
struct Screen {
    int width = 540;
    int height = 960;
    float dpi = 160;
    Rect safeArea{0, 0, 540, 960};  // pixels, origin at the bottom-left

    // Portrait when the screen is at least as tall as it is wide.
    Orientation orientation() const {
        return height >= width ? Orientation::Portrait : Orientation::Landscape;
    }
    // A new size; the safe area becomes the whole screen until the backend reports another.
    void resize(int w, int h);
};

}  // namespace platform
