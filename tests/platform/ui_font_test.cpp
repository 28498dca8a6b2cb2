/*
 * Checks Font's layout and measuring through the glyph quads, atlas metrics and widths it returns.
 * The tests compare these values with one another or with loose bounds, so they hold without exact
 * glyph shapes written in.
 */
#include <gtest/gtest.h>

#include "platform/render/font.h"

using namespace platform;

namespace {

class UiFont : public testing::Test {
protected:
    void SetUp() override {
        font = Font::loadDefault(REBOUND_CONTENT_DIR);
        // A skip raised in SetUp keeps the test body from running, so the tests use font without a
        // null check.
        if (!font) GTEST_SKIP() << "no DejaVu Sans on this machine";
    }
    std::unique_ptr<Font> font;
};

TEST_F(UiFont, GlyphsRunLeftToRightFromTheTopLeft) {
    const auto quads = font->layout("Hi!", 20, {10, 30});
    ASSERT_EQ(quads.size(), 3u);
    for (std::size_t i = 1; i < quads.size(); ++i)
        EXPECT_GT(quads[i].screen.x, quads[i - 1].screen.x);
    const FontAtlas& atlas = font->atlas(20);
    EXPECT_GE(quads[0].screen.x, 10);
    EXPECT_GE(quads[0].screen.y, 30);
    EXPECT_LE(quads[0].screen.yMax(), 30 + atlas.ascent + 1);  // 'H' sits on the baseline
    for (const GlyphQuad& q : quads) {
        EXPECT_GT(q.uvMax.x, q.uvMin.x);
        EXPECT_LE(q.uvMax.y, 1);
    }
}

TEST_F(UiFont, LinesBreakAndWidthsGrowWithSize) {
    const auto quads = font->layout("A\nB", 16, {0, 0});
    ASSERT_EQ(quads.size(), 2u);
    // Layout y grows downward, so the second line has the larger y.
    EXPECT_NEAR(quads[1].screen.y - quads[0].screen.y, font->atlas(16).lineHeight, 1);
    EXPECT_NEAR(quads[1].screen.x, quads[0].screen.x, 1);
    EXPECT_GT(font->measure("FPS 60", 32), font->measure("FPS 60", 16) * 1.8f);
    // The width of several lines is that of the widest one, here "abc".
    EXPECT_FLOAT_EQ(font->measure("ab\nabc", 16), font->measure("abc", 16));
}

TEST_F(UiFont, LatinOneIsBakedAndOtherCharactersShowAsAQuestionMark) {
    const auto accented = font->layout("é", 24, {0, 0});
    const auto question = font->layout("?", 24, {0, 0});
    const auto unknown = font->layout("\xE2\x98\x83", 24, {0, 0});  // a snowman
    ASSERT_EQ(accented.size(), 1u);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_NE(accented[0].uvMin.x, question[0].uvMin.x);
    // Equal uv corners mean the same atlas glyph; the three UTF-8 bytes give one quad, not three.
    EXPECT_EQ(unknown[0].uvMin.x, question[0].uvMin.x);
    EXPECT_EQ(unknown[0].uvMin.y, question[0].uvMin.y);
    EXPECT_TRUE(font->layout("   ", 24, {0, 0}).empty());
}

}  // namespace
