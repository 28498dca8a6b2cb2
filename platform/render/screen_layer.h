#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// One picture or text of the UI for a renderer to draw, in drawing order (later ones on top).
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    Rect canvasRect;  // canvas units, origin at the canvas centre, y up
    Rect screenRect;  // pixels, origin at the bottom-left
    Color color;      // the graphic's colour, tinted by its button, alpha times its groups
    std::string sprite;
    std::string text;
    std::string font;
    int fontSize = 0;  // in canvas units; times `scale` for pixels
    float scale = 1;   // pixels per canvas unit of its canvas
    TextAlign alignment = TextAlign::MiddleCenter;
    // Under a scroll view: the view's rectangle in pixels (origin bottom-left), outside which
    // nothing of it shows.
    std::optional<Rect> clip;
};

// A label of the immediate-mode overlay. `rect` is in pixels from the top-left of the screen, the
// text anchored at its upper left.
struct OverlayLabel {
    Rect rect;
    std::string text;
    int fontSize = 12;
    Color color = Color::white();
    bool fitWidth = false;  // drawn smaller where the text is wider than `rect`
};

// What is drawn over the cameras' images, in screen pixels: the UI's items, then the labels.
struct ScreenDraw {
    std::vector<UiDrawItem> items;
    std::vector<OverlayLabel> labels;
};

// A world module that draws on the screen over the cameras (the UI, the overlay). The modules
// that are one sit above rendering, so a renderer knows them only through this: it asks every
// one the world has, in the order they were added.
class ScreenLayer {
public:
    virtual void addToScreen(ScreenDraw& screen) = 0;

protected:
    ~ScreenLayer() = default;
};

}  // namespace platform
