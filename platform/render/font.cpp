/*
 * Loads TrueType faces and turns UTF-8 text into glyph quads. A Font keeps the file's bytes, and
 * the first request for a size through atlas(), layout() or measure() rasterises both character
 * ranges into a cached bitmap with its metrics. Text is then decoded one code point at a time and
 * looked up in those tables, so quads from layout() must be drawn with the atlas() of the same
 * size.
 */
#include "platform/render/font.h"

#include <stb/stb_truetype.h>

#include <cmath>

#include "platform/storage/storage.h"

namespace platform {

namespace {

struct Range {
    int first;
    int count;
};
// Order matters: the position here is also the index into Baked::chars, and '?' must stay in the
// first range at offset '?' - 32, where Glyph's defaults point.
constexpr Range kRanges[] = {{32, 95}, {160, 96}};  // printable ASCII, Latin-1

// The next code point of UTF-8 text; malformed bytes give '?'.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return U'?';
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 bytes to follow. For C3 A9 that
    // is 3, and (3 << 6) | 0x29 gives E9.
    char32_t code = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // Stops without consuming the wrong byte, so it is read afresh as the start of the next
        // character; the lead byte is already behind, so the caller still moves on.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return U'?';
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    return code;
}

}  // namespace

struct Font::Baked {
    FontAtlas atlas;
    std::vector<stbtt_packedchar> chars[2];

    struct Glyph {
        int range = 0;
        int index = '?' - 32;
    };
    // Characters outside the baked ranges stand as '?'.
    static Glyph find(char32_t c) {
        for (int r = 0; r < 2; ++r) {
            // Code 233 is 201 places past 32, too far for the first range, then 73 past 160,
            // giving range 1, index 73.
            const int index = static_cast<int>(c) - kRanges[r].first;
            if (index >= 0 && index < kRanges[r].count) return {r, index};
        }
        return {};
    }
    const stbtt_packedchar& packed(Glyph g) const { return chars[g.range][g.index]; }
};

// Defined here because destroying `sizes_` needs the complete Baked.
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::filesystem::path& file) {
    const auto bytes = storage::readFile(file);
    if (!bytes) return nullptr;
    std::unique_ptr<Font> font(new Font);
    font->data_.assign(bytes->begin(), bytes->end());
    stbtt_fontinfo info;
    if (font->data_.empty() || !stbtt_InitFont(&info, font->data_.data(),
                                               stbtt_GetFontOffsetForIndex(font->data_.data(), 0)))
        return nullptr;
    return font;
}

std::unique_ptr<Font> Font::loadDefault(const std::filesystem::path& contentRoot) {
    for (const std::filesystem::path& file :
         {contentRoot / "fonts" / "DejaVuSans.ttf",
          std::filesystem::path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
          std::filesystem::path("/usr/share/fonts/TTF/DejaVuSans.ttf")})
        if (auto font = load(file)) return font;
    return nullptr;
}

// Returns the cached size or makes it. Sizes outside 4 to 256 share the nearest limit's entry, and
// since entries are never removed the reference lasts as long as the Font.
Font::Baked& Font::baked(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto& slot = sizes_[pixelSize];
    if (slot) return *slot;
    slot = std::make_unique<Baked>();
    Baked& b = *slot;

    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    b.atlas.pixelSize = pixelSize;
    b.atlas.ascent = std::round(static_cast<float>(ascent) * scale);
    // `descent` is normally negative in stb_truetype, so subtracting it adds its depth.
    b.atlas.lineHeight = std::round(static_cast<float>(ascent - descent + gap) * scale);

    // Start from a square that the glyphs roughly fill and grow it until they fit.
    int side = 64;
    while (side * side < 191 * pixelSize * pixelSize) side *= 2;
    // 191 is the glyph count of both ranges, each glyph taken as a full pixel square: size 16
    // needs 48896, so the search starts at 256. A retry begins with blank pixels and fresh tables.
    for (;; side *= 2) {
        b.atlas.width = b.atlas.height = side;
        b.atlas.pixels.assign(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, b.atlas.pixels.data(), side, side, 0, 1, nullptr)) break;
        stbtt_pack_range ranges[2];
        for (int r = 0; r < 2; ++r) {
            b.chars[r].assign(kRanges[r].count, stbtt_packedchar{});
            ranges[r] = stbtt_pack_range{static_cast<float>(pixelSize),
                                         kRanges[r].first,
                                         nullptr,
                                         kRanges[r].count,
                                         b.chars[r].data(),
                                         0,
                                         0};
        }
        const bool fitted = stbtt_PackFontRanges(&pack, data_.data(), 0, ranges, 2) != 0;
        stbtt_PackEnd(&pack);
        if (fitted || side >= 4096) break;
    }
    return b;
}

const FontAtlas& Font::atlas(int pixelSize) {
    return baked(pixelSize).atlas;
}

std::vector<GlyphQuad> Font::layout(std::string_view text, int pixelSize, Vec2 topLeft) {
    const Baked& b = baked(pixelSize);
    std::vector<GlyphQuad> quads;
    quads.reserve(text.size());
    float x = topLeft.x;
    float baseline = topLeft.y + b.atlas.ascent;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (c == U'\n') {
            x = topLeft.x;
            baseline += b.atlas.lineHeight;
            continue;
        }
        const Baked::Glyph glyph = Baked::find(c);
        stbtt_aligned_quad q;
        float y = baseline;
        // Advances `x` to the next glyph; the final 1 snaps the quad to whole pixels.
        stbtt_GetPackedQuad(b.chars[glyph.range].data(), b.atlas.width, b.atlas.height, glyph.index,
                            &x, &y, &q, 1);
        // A space has no area: it moves `x` but yields no quad.
        if (q.x1 > q.x0 && q.y1 > q.y0)
            quads.push_back({{q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, {q.s0, q.t0}, {q.s1, q.t1}});
    }
    return quads;
}

float Font::measure(std::string_view text, int pixelSize) {
    const Baked& b = baked(pixelSize);
    float widest = 0, x = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (c == U'\n') {
            widest = std::max(widest, x);
            x = 0;
            continue;
        }
        x += b.packed(Baked::find(c)).xadvance;
    }
    return std::max(widest, x);
}

}  // namespace platform
