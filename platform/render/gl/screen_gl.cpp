/*
 * Draws the flat layer over the picture: interface items and overlay labels, as textured quads in
 * screen pixels with the origin at the top-left. drawUi and drawLabels both call begin to set the
 * GL state and the program, build vertices, and pass them to draw, which sends them through one
 * shared stream buffer. Fonts, sprites and sprite borders are read when first needed and then
 * kept. Nothing is depth tested, so the order of drawing decides what covers what.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/render/gl/gl_internal.h"
#include "platform/render/screen_layer.h"
#include "platform/render/sprite_border.h"

namespace platform::gl {

namespace {

const Color kTextShadow{0, 0, 0, 0.55f};

// Where a text sits in its box, as fractions across and down.
Vec2 alignmentOf(TextAlign a) {
    // Counts on the enum running row by row, three to a row: value 5 gives 5 % 3 = 2 and 5 / 3 =
    // 1, so {1, 0.5}, the right edge at middle height.
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// Appends two triangles that share the diagonal from corner 0 to corner 2. uvMin belongs to the
// corner at (x, y), so a caller that needs the picture upside down swaps the v values.
void appendQuad(std::vector<DrawVertex>& out, const Rect& r, Vec2 uvMin, Vec2 uvMax, Color c) {
    const float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
    const DrawVertex corners[4] = {{{x0, y0, 0}, {uvMin.x, uvMin.y}, c},
                                   {{x1, y0, 0}, {uvMax.x, uvMin.y}, c},
                                   {{x1, y1, 0}, {uvMax.x, uvMax.y}, c},
                                   {{x0, y1, 0}, {uvMin.x, uvMax.y}, c}};
    for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(corners[k]);
}

}  // namespace

ScreenDrawer::ScreenDrawer(const Program& program, std::filesystem::path contentRoot,
                           std::function<GLuint(const std::string&)> globalTexture)
    : program_(program),
      contentRoot_(std::move(contentRoot)),
      globalTexture_(std::move(globalTexture)),
      sprites_(contentRoot_ / "ui", false) {
    // The default font is stored under the empty name even when it is null, so font("") finds an
    // entry and does not look for a file.
    fonts_[""] = Font::loadDefault(contentRoot_);
    if (!fonts_[""]) log::warning("no DejaVu Sans font found: texts are not drawn");
}

ScreenDrawer::~ScreenDrawer() = default;

Font* ScreenDrawer::font(const std::string& name) {
    if (auto it = fonts_.find(name); it != fonts_.end()) return it->second.get();
    auto loaded = Font::load(contentRoot_ / "fonts" / (name + ".ttf"));
    Font* face = loaded.get();
    fonts_[name] = std::move(loaded);
    // Each named font gets its own glyph textures, because those are told apart by pixel size
    // alone.
    if (face) namedGlyphs_[name] = std::make_unique<GlyphTextures>();
    return face ? face : fonts_[""].get();
}

// Must come before draw, which relies on this program, blending and texture unit. Depth test,
// culling and blending are not restored afterwards.
void ScreenDrawer::begin(int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is blended with a factor of one, so the target collects true coverage: 0.5 drawn over
    // 0 leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("uScreenSize", Vec2{static_cast<float>(width), static_cast<float>(height)});
    program_.setInt("uMainTex", 0);
    glActiveTexture(GL_TEXTURE0);
}

// Set coverage for glyph atlases, which hold a single channel, and clear it for pictures.
void ScreenDrawer::draw(const std::vector<DrawVertex>& vertices, GLuint texture, bool coverage) {
    if (vertices.empty()) return;
    program_.set("uCoverage", coverage ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, texture);
    buffer_.upload(vertices);
    buffer_.bind();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

// Appends without drawing, so several texts can share one batch. The lines are placed as one
// block: two lines of 20 in a box 100 high, at align.y 0.5, start 30 below its top. A newline at
// the very end adds no extra line.
void ScreenDrawer::appendText(Font& face, const std::string& text, int pixelSize, const Rect& box,
                              Vec2 align, Color color, std::vector<DrawVertex>& out) {
    const FontAtlas& atlas = face.atlas(pixelSize);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const float height = static_cast<float>(lines.size()) * atlas.lineHeight;
    float top = box.y + (box.height - height) * align.y;
    for (const std::string& line : lines) {
        // Each line is measured and aligned by itself, then starts on a whole pixel so that linear
        // filtering does not blur the glyphs.
        const float left = box.x + (box.width - face.measure(line, pixelSize)) * align.x;
        for (const GlyphQuad& q : face.layout(line, pixelSize, {std::round(left), std::round(top)}))
            appendQuad(out, q.screen, q.uvMin, q.uvMax, color);
        top += atlas.lineHeight;
    }
}

void ScreenDrawer::drawUi(const std::vector<UiDrawItem>& items, int width, int height) {
    if (items.empty()) return;
    begin(width, height);
    const float h = static_cast<float>(height);
    bool clipping = false;
    for (const UiDrawItem& item : items) {
        if (item.color.a <= 0) continue;  // hidden panels cost no fill
        clip(item.clip, clipping);
        // UI rectangles have their origin at the bottom-left; the screen's pixels at the top.
        const Rect& r = item.screenRect;
        // On a screen 600 high, a box at y 10 with height 50 has its upper edge at 60 from the
        // bottom, so it starts at 540 from the top.
        const Rect box{r.x, h - r.yMax(), r.width, r.height};
        std::vector<DrawVertex> vertices;
        if (item.kind == UiDrawItem::Kind::Image) {
            // A global texture of that name wins over a file in the ui folder; 0 means there is
            // none. Only file sprites have a border read for them.
            GLuint texture = item.sprite.empty() ? sprites_.white() : globalTexture_(item.sprite);
            SpriteBorder sliced;
            if (!texture) {
                texture = sprites_.get(item.sprite);
                sliced = border(item.sprite);
            }
            // The sprite size is asked for after sprites_.get, which records it. Slices come in
            // bottom-up coordinates, so each is flipped here and its v values are swapped to keep
            // the picture upright.
            for (const SliceQuad& q : nineSlice(r, sprites_.size(item.sprite), sliced, item.scale))
                appendQuad(vertices, {q.rect.x, h - q.rect.yMax(), q.rect.width, q.rect.height},
                           {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, item.color);
            draw(vertices, texture, false);
            continue;
        }
        Font* face = font(item.font);
        if (!face || item.text.empty()) continue;
        // Halves round away from zero and 4 is the smallest size: 11 at scale 1.5 is 16.5 and
        // becomes 17.
        const int size = std::max(4, static_cast<int>(std::lround(item.fontSize * item.scale)));
        appendText(*face, item.text, size, box, alignmentOf(item.alignment), item.color, vertices);
        // A named font that loaded has its own textures; otherwise the face is the default one,
        // which uses glyphs_.
        auto& glyphs = item.font.empty() || !namedGlyphs_.contains(item.font)
                           ? glyphs_
                           : *namedGlyphs_[item.font];
        draw(vertices, glyphs.get(face->atlas(size)), true);
    }
    // A scissor test left on would also crop whatever is drawn or cleared next.
    clip(std::nullopt, clipping);
}

// Both take pixels from the bottom-left, so a clip rectangle is the scissor box as it is.
void ScreenDrawer::clip(const std::optional<Rect>& box, bool& clipping) {
    // The flag is carried from item to item, so the test is switched only when clipping starts or
    // ends.
    if (!box) {
        if (clipping) glDisable(GL_SCISSOR_TEST);
        clipping = false;
        return;
    }
    if (!clipping) glEnable(GL_SCISSOR_TEST);
    clipping = true;
    // GL rejects a negative width or height; clamped to 0, the box lets nothing through.
    glScissor(static_cast<GLint>(std::floor(box->x)), static_cast<GLint>(std::floor(box->y)),
              static_cast<GLsizei>(std::max(0.0f, std::ceil(box->width))),
              static_cast<GLsizei>(std::max(0.0f, std::ceil(box->height))));
}

// The result is kept even after an error, so a bad file is read and logged once.
const SpriteBorder& ScreenDrawer::border(const std::string& sprite) {
    if (auto it = borders_.find(sprite); it != borders_.end()) return it->second;
    std::string error;
    const SpriteBorder read = readSpriteBorder(sprites_.folder() / (sprite + ".png"), error);
    if (!error.empty()) log::warning("picture \"" + sprite + "\": " + error);
    return borders_[sprite] = read;
}

void ScreenDrawer::drawLabels(const std::vector<OverlayLabel>& labels, int width, int height) {
    Font* face = font("");
    if (!face || labels.empty()) return;
    begin(width, height);
    // One batch per font size: each label over a soft shadow a little down and right.
    std::map<int, std::vector<DrawVertex>> batches;
    for (const OverlayLabel& label : labels) {
        int size = std::max(4, label.fontSize);
        if (label.fitWidth) {
            // Shrinks in proportion and cuts off the fraction: size 20 measuring 200 in a box of
            // 100 becomes 10. It does not go below 4, so a very narrow box can still be overrun.
            const float wide = face->measure(label.text, size);
            if (wide > label.rect.width)
                size = std::max(
                    4, static_cast<int>(static_cast<float>(size) * label.rect.width / wide));
        }
        // Size 28 moves the shadow by 2 pixels; sizes up to 14 move it by 1.
        const float offset = std::max(1.0f, static_cast<float>(size) / 14.0f);
        Color shadow = kTextShadow;
        // The shadow fades with its label: at label alpha 0.5 it has 0.275.
        shadow.a *= label.color.a;
        Rect under = label.rect;
        under.x += offset;
        under.y += offset;
        // The shadow goes into the batch first, since triangles of one draw call blend in order
        // and the text must land on top.
        appendText(*face, label.text, size, under, {0, 0}, shadow, batches[size]);
        appendText(*face, label.text, size, label.rect, {0, 0}, label.color, batches[size]);
    }
    // The map runs from small to large sizes, so where labels of different sizes overlap, the
    // larger covers the smaller whatever their order in the list.
    for (const auto& [size, vertices] : batches)
        draw(vertices, glyphs_.get(face->atlas(size)), true);
}

}  // namespace platform::gl
