#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/input/input_web.h"

namespace platform {

// The page's canvas ("#canvas") and its WebGL 2 context, which is the OpenGL ES 3.0 that the GL
// renderer draws with. Its drawing buffer follows the page: CSS size times the device pixel
// ratio, so a phone's every pixel is drawn.
class WebCanvas final : public PointerSurface {
public:
    // Null with `error` set when the browser has no WebGL 2.
    [[nodiscard]] static std::unique_ptr<WebCanvas> open(std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Matches the drawing buffer to the page's size and pixel ratio (a resize, a rotation, a
    // zoom). Returns whether it changed.
    bool fitToPage();
    int width() const { return width_; }  // pixels
    int height() const override { return height_; }
    // Drawing-buffer pixels per CSS pixel.
    float pixelRatio() const override { return ratio_; }
    // The part of the canvas clear of notches and rounded corners, from the page's safe-area
    // insets: pixels, origin at the bottom-left.
    Rect safeArea() const;

private:
    WebCanvas() = default;
    int context_ = 0;
    int width_ = 0, height_ = 0;
    float ratio_ = 1;
};

}  // namespace platform
