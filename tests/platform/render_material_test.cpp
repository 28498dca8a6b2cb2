/*
 * Checks the values a material holds, the way a renderer separates its own copy from the shared
 * asset, and reading materials from JSON text and from files in a content folder. A renderer draws
 * the shared material until its material() is first asked for; from then on it draws a private
 * copy, until a new shared material is set. Failed reads return null and leave a message that
 * starts from the offending key or file. A last test covers the bounds of a line renderer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/json_reader.h"
#include "platform/render/render.h"
#include "platform/scene/content.h"
#include "platform/scene/world.h"
#include "../test_world.h"

using namespace platform;

namespace {

// Exact comparison is enough here, because the tests only read back values that were stored, with
// no arithmetic in between.
bool sameVector(Vec4 a, Vec4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The material is filled in first and then handed out as const, so a renderer that shares it
// cannot change it through this pointer.
std::shared_ptr<const Material> lineMaterial() {
    auto m = std::make_shared<Material>();
    m->setShader("unlit");
    m->setTexture("dashes");
    m->setBlendMode(BlendMode::Transparent);
    m->setColor({1, 1, 1, 0.5f});
    return m;
}

TEST(RenderMaterial, OfferTheTextureScaleAndReadZeroForUnsetValues) {
    Material m;
    // A fresh material already answers with a scale of one for this name, whereas an unknown name
    // reads as zeros and hasVector tells the two apart.
    EXPECT_TRUE(sameVector(m.getVector("_mainTextureScale"), {1, 1, 0, 0}));
    EXPECT_TRUE(sameVector(m.getVector("_Nothing"), {}));
    EXPECT_FALSE(m.hasVector("_Nothing"));
    EXPECT_EQ(m.getFloat("_Glossiness"), 0);
    m.setVector("_mainTextureScale", {3.5f, 1, 0, 0});
    m.setFloat("_Glossiness", 0.25f);
    EXPECT_TRUE(sameVector(m.getVector("_mainTextureScale"), {3.5f, 1, 0, 0}));
    EXPECT_EQ(m.getFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_EQ(m.shader(), "standard");
    EXPECT_EQ(m.blendMode(), BlendMode::Opaque);
}

TEST(RenderMaterial, ARendererChangesOnlyItsOwnInstance) {
    rebound_test::TestWorld world;
    const auto shared = lineMaterial();
    auto& a = world.createObject("A").addComponent<LineRenderer>();
    auto& b = world.createObject("B").addComponent<LineRenderer>();
    a.setSharedMaterial(shared);
    b.setSharedMaterial(shared);
    EXPECT_EQ(&a.drawnMaterial(), shared.get());

    // This first call makes the copy. The renderer draws it from here on, while sharedMaterial()
    // keeps returning the asset.
    const auto mine = a.material();
    EXPECT_EQ(a.material(), mine);  // made once
    EXPECT_NE(mine.get(), shared.get());
    EXPECT_EQ(mine->texture(), "dashes");  // a copy of the asset
    mine->setVector("_mainTextureScale", {4, 1, 0, 0});
    mine->setColor(Color::red());
    EXPECT_TRUE(sameVector(shared->getVector("_mainTextureScale"), {1, 1, 0, 0}));
    EXPECT_EQ(shared->color(), (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(a.sharedMaterial(), shared);
    EXPECT_EQ(&a.drawnMaterial(), mine.get());
    // Nothing has asked b for its material yet, so it still draws the asset; the next line makes
    // its copy.
    EXPECT_EQ(&b.drawnMaterial(), shared.get());
    EXPECT_NE(b.material(), mine);

    // A new shared material replaces the instance.
    a.setSharedMaterial(nullptr);
    // Without a shared material the renderer falls back to a default one, which is plain white.
    EXPECT_EQ(a.drawnMaterial().color(), Color::white());
    // The test still holds mine, so its address cannot be reused and a different pointer really
    // means a new instance.
    EXPECT_NE(a.material(), mine);
    EXPECT_EQ(a.material()->shader(), "standard");  // copied from the default
}

TEST(RenderMaterial, ReadFromJson) {
    // The reader gets an empty context, so its messages begin directly with the key.
    JsonReader in("");
    const auto m = Material::fromJson(Json::parse(R"({
        "shader": "unlit", "color": [1, 0.5, 0], "texture": "aim_line", "blend": "additive",
        "vectors": {"_mainTextureScale": [2, 1], "_Tint": [0, 0, 1, 1]},
        "floats": {"_Glossiness": 0.5}})"),
                                      in);
    ASSERT_NE(m, nullptr) << in.error();
    EXPECT_EQ(m->shader(), "unlit");
    // A colour of three numbers is given an alpha of 1, while the two-number vector below is
    // filled up with zeros.
    EXPECT_EQ(m->color(), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(m->texture(), "aim_line");
    EXPECT_EQ(m->blendMode(), BlendMode::Additive);
    EXPECT_TRUE(sameVector(m->getVector("_mainTextureScale"), {2, 1, 0, 0}));
    EXPECT_TRUE(sameVector(m->getVector("_Tint"), {0, 0, 1, 1}));
    EXPECT_EQ(m->getFloat("_Glossiness"), 0.5f);
}

TEST(RenderMaterial, MalformedJsonNamesTheKey) {
    struct Case {
        const char* json;
        const char* error;
    };
    // A key inside vectors or floats is reported with its full path, joined by a dot.
    for (const Case& c : {
             Case{R"([1])", "expected an object"},
             Case{R"({"colour": [1, 1, 1]})", "colour: unknown key"},
             Case{R"({"color": [1, 1]})", "color: expected [r, g, b] or [r, g, b, a]"},
             Case{R"({"blend": "glass"})",
                  R"(blend: expected "opaque", "transparent" or "additive")"},
             Case{R"({"texture": 3})", "texture: expected a string"},
             Case{R"({"vectors": {"_mainTextureScale": "big"}})",
                  "vectors._mainTextureScale: expected 1 to 4 numbers"},
             Case{R"({"floats": {"_Glossiness": [1]}})", "floats._Glossiness: expected a number"},
         }) {
        // A new reader for each case keeps an earlier error from showing up in a later one.
        JsonReader in("");
        EXPECT_EQ(Material::fromJson(Json::parse(c.json), in), nullptr) << c.json;
        EXPECT_EQ(in.error(), c.error);
    }
}

// A content folder of its own, with three material files.
class RenderMaterialFiles : public testing::Test {
protected:
    // The folder is also removed when an assertion has failed, since the fixture is destroyed
    // either way.
    ~RenderMaterialFiles() override { std::filesystem::remove_all(root); }

    static std::filesystem::path makeFolder() {
        // The process id keeps test runs going on at the same time out of each other's folders.
        const auto root = std::filesystem::temp_directory_path() /
                          ("rebound-materials-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "materials");
        std::ofstream(root / "build.json") << R"({"scenes": []})";
        const auto write = [&](const std::string& name, const std::string& text) {
            // The stream is a temporary, so the file is flushed and closed by the end of this
            // statement and complete before it is read.
            std::ofstream(root / "materials" / (name + ".json")) << text;
        };
        write("Line", R"({"texture": "dashes", "blend": "transparent"})");
        write("Broken", R"({"texture": )");
        write("Odd", R"({"glow": true})");
        return root;
    }

    // Must be declared before content, so that the files are written by the time the content is
    // opened on the folder.
    std::filesystem::path root = makeFolder();
    Content content{root};
};

TEST_F(RenderMaterialFiles, AreFoundByNameAndShared) {
    std::string error;
    const auto line = content.asset<Material>("Line", error);
    ASSERT_NE(line, nullptr) << error;
    EXPECT_EQ(line->texture(), "dashes");
    EXPECT_EQ(line->blendMode(), BlendMode::Transparent);
    // Looking the name up again must give the same pointer, not a second material read from the
    // file.
    EXPECT_EQ(content.asset<Material>("Line", error), line);
}

TEST_F(RenderMaterialFiles, BadFilesGiveAnErrorNamingTheMaterial) {
    std::string error;
    // The text of this file breaks off after 12 characters, which is why the message points to
    // column 13.
    EXPECT_EQ(content.asset<Material>("Broken", error), nullptr);
    EXPECT_EQ(error,
              "materials/Broken.json: line 1, column 13: syntax error while parsing value - "
              "unexpected end of input; expected '[', '{', or a literal");
    EXPECT_EQ(content.asset<Material>("Odd", error), nullptr);
    EXPECT_EQ(error, "materials/Odd.json: glow: unknown key");
    EXPECT_EQ(content.asset<Material>("Missing", error), nullptr);
    EXPECT_EQ(error, "no materials asset \"Missing\"");
}

TEST(RenderLine, CoverThePointsAndHalfTheWidth) {
    rebound_test::TestWorld world;
    Object& o = world.createObject("Aim");
    o.setPosition({9, 9, 9});
    auto& line = o.addComponent<LineRenderer>();
    // With no points to cover, the bounds shrink to the object's own position.
    EXPECT_EQ(line.bounds().center, (Vec3{9, 9, 9}));  // no points yet
    EXPECT_EQ(line.bounds().extents, Vec3::zero());

    line.width = 0.5f;
    // These points are world positions: the object at (9, 9, 9) has no effect on the bounds once
    // there are points.
    line.setPositions({{0, 0.2f, 0}, {4, 0.2f, -6}, {1, 2.2f, 3}});
    EXPECT_EQ(line.positionCount(), 3);
    const Bounds b = line.bounds();
    // Each side is the extreme over all points, widened by half the width of 0.5. The lowest y is
    // 0.2 - 0.25 = -0.05, and the highest, from the third point, is 2.2 + 0.25 = 2.45.
    EXPECT_EQ(b.min(), (Vec3{-0.25f, -0.05f, -6.25f}));
    EXPECT_EQ(b.max(), (Vec3{4.25f, 2.45f, 3.25f}));
}

}  // namespace
