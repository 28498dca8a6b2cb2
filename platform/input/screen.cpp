/*
 * Keeps the safe area in step with a newly set size.
 */
#include "platform/input/screen.h"

namespace platform {

void Screen::resize(int w, int h) {
    width = w;
    height = h;
    safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace platform
