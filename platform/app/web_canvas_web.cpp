/*
 * Opens a WebGL 2 context on the page's canvas and keeps its drawing buffer in step with the page.
 * open creates the context, makes it current and fits the buffer once; later page changes need
 * further fitToPage calls. safeArea works from the size and ratio that the last fit stored.
 */
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/app/web_canvas.h"

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";

// env(safe-area-inset-*) in CSS pixels, read off the page's probe element (tools/web/shell.html);
// zeros without one.
EM_JS(void, readSafeAreaInsets, (double* insets), {
    const probe = document.getElementById('safe-area');
    const style = probe ? getComputedStyle(probe) : null;
    [ 'paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft' ].forEach(function(side, i) {
        // `insets` is a byte address and HEAPF64 counts in doubles of 8 bytes, hence the shift by
        // 3. parseFloat turns "12px" into 12, and `|| 0` replaces NaN.
        HEAPF64[(insets >> 3) + i] = style ? (parseFloat(style[side]) || 0) : 0;
    });
});

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The scene draws straight into the canvas unless a pass reads its image back.
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    // Valid handles are positive; errors come back as zero or negative values.
    if (context <= 0) {
        error = "this browser has no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebCanvas> canvas(new WebCanvas);
    canvas->context_ = static_cast<int>(context);
    canvas->fitToPage();
    return canvas;
}

// Objects come only from open, after a context was created, so there is one to destroy.
WebCanvas::~WebCanvas() {
    emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::fitToPage() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    // Rounds to whole pixels, 411.4 * 2.625 = 1079.925 to 1080, and keeps at least 1 when the
    // canvas has no size.
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    // Stored before the early return, since the ratio can change while the pixel size stays the
    // same.
    ratio_ = static_cast<float>(ratio);
    // Setting a canvas's size clears it, even to the same values.
    if (width == width_ && height == height_) return false;
    width_ = width;
    height_ = height;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    return true;
}

Rect WebCanvas::safeArea() const {
    double insets[4] = {};  // top, right, bottom, left
    readSafeAreaInsets(insets);
    const float top = static_cast<float>(insets[0]) * ratio_;
    const float right = static_cast<float>(insets[1]) * ratio_;
    const float bottom = static_cast<float>(insets[2]) * ratio_;
    const float left = static_cast<float>(insets[3]) * ratio_;
    // At 1170 x 2532 pixels and ratio 3, insets of 47 at the top and 34 at the bottom give {0,
    // 102, 1170, 2289}.
    return {left, bottom, std::max(0.0f, static_cast<float>(width_) - left - right),
            std::max(0.0f, static_cast<float>(height_) - top - bottom)};
}

}  // namespace platform
