/*
 * Reads a picture's border from the JSON file beside it and cuts the picture into the quads that
 * draw it at a given size. The border is in picture pixels; nineSlice() scales it for the screen
 * and leaves the texture coordinates unscaled.
 */
#include "platform/render/sprite_border.h"

#include <algorithm>
#include <iterator>

#include "platform/core/json_reader.h"

namespace platform {

SpriteBorder readSpriteBorder(const std::filesystem::path& png, std::string& error) {
    std::filesystem::path meta = png;
    meta.replace_extension(".json");
    // With an error code exists() doesn't throw; a lookup that fails counts as no file.
    std::error_code missing;
    if (!std::filesystem::exists(meta, missing)) return {};
    JsonReader in(meta.filename().string());
    const auto doc = in.parse(meta);
    float sides[4] = {};
    if (!doc || !in.objectWithAll(*doc, "", {"border"}) ||
        !in.floats((*doc)["border"], "border", 4, 4, sides)) {
        error = in.error();
        return {};
    }
    if (std::any_of(std::begin(sides), std::end(sides), [](float v) { return v < 0; })) {
        in.fail("border", "expected [left, bottom, right, top] in pixels, none negative");
        error = in.error();
        return {};
    }
    return {sides[0], sides[1], sides[2], sides[3]};
}

std::vector<SliceQuad> nineSlice(const Rect& box, Vec2 pictureSize, const SpriteBorder& border,
                                 float scale) {
    // Also keeps the divisions by the picture size below from dividing by zero.
    if (border.empty() || pictureSize.x <= 0 || pictureSize.y <= 0) return {{box, {0, 0}, {1, 1}}};
    // Drawn sizes of the sides, shrunk alike on an axis whose two sides overflow the box.
    const auto fit = [scale](float a, float b, float room) {
        // Sides of 20 and 30 at scale 2 need 100; in a room of 50, shrink is 0.5 and they are
        // drawn 20 and 30 wide.
        const float total = (a + b) * scale;
        const float shrink = total > room && total > 0 ? room / total : 1.0f;
        return std::pair{a * scale * shrink, b * scale * shrink};
    };
    const auto [left, right] = fit(border.left, border.right, box.width);
    const auto [bottom, top] = fit(border.bottom, border.top, box.height);
    const float xs[4] = {box.x, box.x + left, box.xMax() - right, box.xMax()};
    const float ys[4] = {box.y, box.y + bottom, box.yMax() - top, box.yMax()};
    // Taken from the unshrunk border, so a shrunken corner still shows its whole part of the
    // picture.
    const float us[4] = {0, border.left / pictureSize.x, 1 - border.right / pictureSize.x, 1};
    const float vs[4] = {0, border.bottom / pictureSize.y, 1 - border.top / pictureSize.y, 1};
    std::vector<SliceQuad> quads;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect r{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Drops pieces without area: a border with only a left side gives two quads, and sides
            // that fill the box leave no middle.
            if (r.width <= 0 || r.height <= 0) continue;
            quads.push_back({r, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}});
        }
    return quads;
}

}  // namespace platform
