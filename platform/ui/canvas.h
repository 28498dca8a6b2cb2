#pragma once

#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// The root of a UI tree, drawn through `worldCamera` and scaled to the screen from a reference
// resolution: the scale blends the width and height ratios (0 = match width, 1 = match height) in
// log space, so a layout reads the same on any phone.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    Ref<Camera> worldCamera;

    // Scene data: "referenceResolution" [w, h], "matchWidthOrHeight", "sortingOrder",
    // "worldCamera" (object path).
    static void describe(Fields<Canvas>& f);

    // Pixels per canvas unit on a screen of this size.
    float scaleFactor(Vec2 screenSize) const;
    // The canvas size in canvas units on a screen of this size.
    Vec2 size(Vec2 screenSize) const { return screenSize / scaleFactor(screenSize); }

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
