#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// A picture's nine-slice border: how many of its pixels on each side are corners and edges that
// keep their size while the middle stretches, so a rounded panel stays round at any size. It is
// the picture's metadata, content/ui/NAME.json beside NAME.png:
//     {"border": [left, bottom, right, top]}
// in picture pixels, drawn one canvas unit per picture pixel.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;

    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// The border of the picture `png` from its metadata file; empty when there is none. A damaged
// file gives an empty border and `error` saying why.
SpriteBorder readSpriteBorder(const std::filesystem::path& png, std::string& error);

// One piece of a sliced picture: where it goes and which part of the picture it shows (u and v
// from 0 to 1, v up).
struct SliceQuad {
    Rect rect;
    Vec2 uvMin, uvMax;
};

// The pieces that draw a picture of `pictureSize` pixels into `box` (pixels, y up), its border
// drawn `scale` pixels per picture pixel: up to nine for a border, one for none. Corners that would
// not fit the box shrink, both sides alike, so they never overlap.
std::vector<SliceQuad> nineSlice(const Rect& box, Vec2 pictureSize, const SpriteBorder& border,
                                 float scale);

}  // namespace platform
