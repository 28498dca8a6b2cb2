#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// The glyphs of one font at one pixel size, packed into a one-channel coverage bitmap.
struct FontAtlas {
    int pixelSize = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height coverage values, top row first
    float ascent = 0;                  // pixels above the baseline
    float lineHeight = 0;              // pixels from one baseline to the next
};

// One glyph placed on the screen: pixels from the top-left, and where it lies in the atlas.
struct GlyphQuad {
    Rect screen;
    Vec2 uvMin, uvMax;
};

// A TrueType font (stb_truetype) drawn at any pixel size: each size is baked once, on first use,
// covering printable ASCII and Latin-1. Text is UTF-8; characters outside that set show as '?'.
class Font {
public:
    // Null when the file cannot be read or is no font.
    [[nodiscard]] static std::unique_ptr<Font> load(const std::filesystem::path& file);
    // The game's face: DejaVu Sans from content/fonts or the system's fonts; null when there is
    // none.
    [[nodiscard]] static std::unique_ptr<Font> loadDefault(
        const std::filesystem::path& contentRoot);
    ~Font();

    const FontAtlas& atlas(int pixelSize);
    // Quads for `text` with the top of its first line at `topLeft`; lines break at '\n'.
    std::vector<GlyphQuad> layout(std::string_view text, int pixelSize, Vec2 topLeft);
    // The width of the widest line, in pixels.
    float measure(std::string_view text, int pixelSize);

private:
    struct Baked;
    Font() = default;
    Baked& baked(int pixelSize);

    std::vector<unsigned char> data_;
    std::map<int, std::unique_ptr<Baked>> sizes_;
};

}  // namespace platform
