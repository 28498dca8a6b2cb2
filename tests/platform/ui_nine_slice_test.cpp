#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/render/sprite_border.h"

using namespace platform;

namespace {

void expectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-4f);
    EXPECT_NEAR(r.y, want.y, 1e-4f);
    EXPECT_NEAR(r.width, want.width, 1e-4f);
    EXPECT_NEAR(r.height, want.height, 1e-4f);
}

// A 100 x 50 picture with corners of 20 (left, right) and 10 (bottom, top) pixels.
constexpr Vec2 kPicture{100, 50};
constexpr SpriteBorder kBorder{20, 10, 20, 10};

TEST(UiNineSlice, CornersKeepTheirSizeWhileTheMiddleStretches) {
    const auto quads = nineSlice({0, 0, 400, 200}, kPicture, kBorder, 0.5f);
    ASSERT_EQ(quads.size(), 9u);
    // Bottom-left corner: 10 x 5 pixels at half a pixel per picture pixel, its picture corner.
    expectRect(quads[0].rect, {0, 0, 10, 5});
    EXPECT_FLOAT_EQ(quads[0].uvMax.x, 0.2f);
    EXPECT_FLOAT_EQ(quads[0].uvMax.y, 0.2f);
    expectRect(quads[4].rect, {10, 5, 380, 190});  // the middle takes the rest
    expectRect(quads[8].rect, {390, 195, 10, 5});  // top-right corner
    EXPECT_FLOAT_EQ(quads[8].uvMin.x, 0.8f);
    EXPECT_FLOAT_EQ(quads[8].uvMin.y, 0.8f);
    EXPECT_FLOAT_EQ(quads[8].uvMax.x, 1);
}

TEST(UiNineSlice, CornersShrinkAlikeInABoxTooSmallForThem) {
    // 40 pixels of corners across at scale 1 in a box 20 wide: each side gets 10.
    const auto quads = nineSlice({5, 5, 20, 100}, kPicture, kBorder, 1);
    ASSERT_EQ(quads.size(), 6u);  // the middle column has no width left
    expectRect(quads[0].rect, {5, 5, 10, 10});
    expectRect(quads[1].rect, {15, 5, 10, 10});
}

TEST(UiNineSlice, NoBorderDrawsThePictureWhole) {
    const auto quads = nineSlice({1, 2, 30, 40}, kPicture, {}, 1);
    ASSERT_EQ(quads.size(), 1u);
    expectRect(quads[0].rect, {1, 2, 30, 40});
    EXPECT_EQ(quads[0].uvMin, (Vec2{0, 0}));
    EXPECT_EQ(quads[0].uvMax, (Vec2{1, 1}));
}

TEST(UiNineSlice, TheBorderIsReadFromThePicturesMetadata) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("rebound-nine-slice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / (std::string(name) + ".json")) << text;
        return dir / (std::string(name) + ".png");
    };
    std::string error;
    const SpriteBorder read =
        readSpriteBorder(write("panel", R"({"border": [48, 40, 48, 56]})"), error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(read.left, 48);
    EXPECT_EQ(read.bottom, 40);
    EXPECT_EQ(read.top, 56);
    EXPECT_TRUE(readSpriteBorder(dir / "plain.png", error).empty());  // no metadata: no border
    EXPECT_TRUE(error.empty());
    // The error names the file and the field.
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{R"({"border": [1, 2, 3]})", "bad.json: border: expected 4 numbers"},
             Case{R"({"border": [1, -2, 3, 4]})",
                  "bad.json: border: expected [left, bottom, right, top] in pixels, none negative"},
             Case{R"({"border": [1, 2, 3, 4], "pivot": 0})", "bad.json: pivot: unknown key"},
             Case{"not json", "bad.json: "},
         }) {
        SCOPED_TRACE(c.text);
        error.clear();
        EXPECT_TRUE(readSpriteBorder(write("bad", c.text), error).empty());
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
