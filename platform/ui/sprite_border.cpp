/*
 * Reads the optional border description beside a picture and cuts a box into up to nine quads from
 * it, so that corners keep their shape while the edges and the middle stretch. Both functions
 * treat an empty border as the plain case: one quad showing the whole picture.
 */
#include "platform/ui/sprite_border.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace platform {

SpriteBorder readSpriteBorder(const std::filesystem::path& png, std::string& error) {
    std::filesystem::path meta = png;
    // The description shares the picture's name: panel.png is described by panel.json.
    meta.replace_extension(".json");
    std::ifstream in(meta);
    // A missing file is normal and means no border, so `error` is left alone.
    if (!in) return {};
    // With exceptions off, broken JSON yields a discarded value, which is not an object and so
    // ends in the error below.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    const auto* border = doc.is_object() && doc.contains("border") ? &doc["border"] : nullptr;
    const bool valid = border && border->is_array() && border->size() == 4 &&
                       std::all_of(border->begin(), border->end(), [](const nlohmann::json& v) {
                           return v.is_number() && v.get<double>() >= 0;
                       });
    // A second key is refused too, so a misspelt or stray setting is reported.
    if (!valid || doc.size() != 1) {
        error = meta.filename().string() +
                ": expected {\"border\": [left, bottom, right, top]} in pixels, none negative";
        return {};
    }
    return {(*border)[0].get<float>(), (*border)[1].get<float>(), (*border)[2].get<float>(),
            (*border)[3].get<float>()};
}

std::vector<SliceQuad> nineSlice(const Rect& box, Vec2 pictureSize, const SpriteBorder& border,
                                 float scale) {
    if (border.empty() || pictureSize.x <= 0 || pictureSize.y <= 0) return {{box, {0, 0}, {1, 1}}};
    // Drawn sizes of the sides, shrunk alike on an axis whose two sides overflow the box.
    const auto fit = [scale](float a, float b, float room) {
        // Sides of 30 and 30 in a room of 40 shrink by 2/3 to 20 each, so they meet without
        // crossing.
        const float total = (a + b) * scale;
        const float shrink = total > room && total > 0 ? room / total : 1.0f;
        return std::pair{a * scale * shrink, b * scale * shrink};
    };
    const auto [left, right] = fit(border.left, border.right, box.width);
    const auto [bottom, top] = fit(border.bottom, border.top, box.height);
    const float xs[4] = {box.x, box.x + left, box.xMax() - right, box.xMax()};
    const float ys[4] = {box.y, box.y + bottom, box.yMax() - top, box.yMax()};
    // Texture cuts use the unshrunk border: 16 pixels of a 64-pixel picture cut at 0.25, whatever
    // size the side is drawn at.
    const float us[4] = {0, border.left / pictureSize.x, 1 - border.right / pictureSize.x, 1};
    const float vs[4] = {0, border.bottom / pictureSize.y, 1 - border.top / pictureSize.y, 1};
    std::vector<SliceQuad> quads;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect r{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Drops strips of no size: a border with left and right sides alone leaves three
            // quads.
            if (r.width <= 0 || r.height <= 0) continue;
            quads.push_back({r, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}});
        }
    return quads;
}

}  // namespace platform
