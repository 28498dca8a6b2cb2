#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/render/screen_layer.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// Something drawn on a canvas, filling its object's UI rectangle. A graphic that is a raycast
// target catches the pointer.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

protected:
    template <class C>
    static void describeGraphic(Fields<C>& f) {
        f.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }
};

// A picture tinted by its colour; no picture draws a plain rectangle of the colour.
class Image : public Graphic {
public:
    std::string sprite;  // picture name: content/ui/NAME.png

    // Scene data: "sprite", "color", "raycastTarget".
    static void describe(Fields<Image>& f);
};

// Parses "UpperLeft" .. "LowerRight"; false for any other name.
[[nodiscard]] bool parseTextAlign(const std::string& name, TextAlign* out);

// A text label. Labels do not catch the pointer unless told to.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    std::string font;  // empty: the game's default face
    int fontSize = 40;
    TextAlign alignment = TextAlign::MiddleCenter;

    // Scene data: "text", "font", "fontSize", "alignment" (a TextAlign name), "color",
    // "raycastTarget".
    static void describe(Fields<Text>& f);
};

}  // namespace platform
