/*
 * Feeds damaged content to the loader and checks that it is refused with an exact message. Single
 * components and materials are parsed in memory, against the shipped content or with a bare
 * reader. Damage that needs real files, such as a folder where a sound belongs, is written to a
 * scratch content folder and loaded as a scene, with the message looked for in the captured log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../scratch_dir.h"
#include "game/GameComponents.h"
#include "game_fixture.h"
#include "platform/app/app.h"
#include "platform/core/json_reader.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_parser.h"

using namespace platform;

namespace {

// Fields are validated only after a parse without errors, so the result comes from one stage or
// the other, never both mixed.
std::vector<std::string> errorsOf(Content& content, const std::string& scene) {
    SceneParser parser(content, "level.json", false);
    const auto roots = parser.parseScene(Json::parse(scene));
    auto errors = parser.errors();
    if (errors.empty()) errors = validateFields(roots, "level.json", content);
    return errors;
}

// Numbers that would size an allocation, run a loop or overflow a sum are refused at load, naming
// the file, the object and the field.
TEST(ContentDamage, NumbersOutOfTheirRangeAreRefusedAtLoad) {
    const auto content = rebound_test::shippedContent();
    struct Case {
        const char* component;
        const char* error;
    };
    // The figures sit at or past the edges of the number types: 2147483647 is the largest 32-bit
    // int, so adding 1 would overflow; 18446744073709551615 is the largest unsigned 64-bit value
    // and would turn into -1 if cast to signed; 1e39 fits a double but not a float.
    const Case cases[] = {
        {R"({"type": "ScoreHandler", "_numberOfThrows": 1000000})",
         "ScoreHandler._numberOfThrows: expected a whole number from 0 to 99"},
        {R"({"type": "ScoreHandler", "_numberOfThrows": -1})",
         "ScoreHandler._numberOfThrows: expected a whole number from 0 to 99"},
        {R"({"type": "ScoreHandler", "_extraThrows": 2147483647})",
         "ScoreHandler._extraThrows: expected a whole number from 0 to 99"},
        {R"({"type": "ScoreHandler", "_awardForThrows": 2147483647})",
         "ScoreHandler._awardForThrows: expected a whole number from 0 to 1000000"},
        {R"({"type": "ScoreHandler", "_numberOfThrows": 18446744073709551615})",
         "ScoreHandler._numberOfThrows: expected a whole number from 0 to 99"},
        {R"({"type": "ParticleSystem", "maxParticles": 2000000000})",
         "ParticleSystem.maxParticles: expected a whole number from 0 to 10000"},
        {R"({"type": "ParticleSystem", "bursts": [{"time": 0, "count": 2000000000}]})",
         "ParticleSystem.bursts: item 0: expected {\"time\": seconds, \"count\": particles from 0 "
         "to 10000}"},
        {R"({"type": "Rigidbody", "mass": 1e39})", "Rigidbody.mass: number out of range"},
        {R"({"type": "Image", "sprite": "../../../../etc/logo"})",
         "Image.sprite: expected a picture name inside the content folder, or \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        const auto errors =
            errorsOf(*content, std::string(R"({"objects": [{"name": "A", "components": [)") +
                                   c.component + "]}]}");
        // Has to be an ASSERT: with no errors, errors[0] below would read past the end of an empty
        // vector.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], std::string("level.json: A: ") + c.error);
    }
}

// A name is refused for climbing out, for being absolute, and even for a "." part that would
// resolve inside the folder. A plain subfolder, as in "ui/dash", is accepted.
TEST(ContentDamage, PicturesStayInsideTheContentFolder) {
    for (const char* texture : {"../../../etc/passwd", "/usr/share/pixmaps/debian-logo", "a/./b"}) {
        SCOPED_TRACE(texture);
        JsonReader in("");
        EXPECT_FALSE(Material::fromJson(Json{{"texture", texture}}, in));
        EXPECT_EQ(in.error(), "texture: a texture name must stay inside the content folder");
    }
    JsonReader in("");
    EXPECT_TRUE(Material::fromJson(Json{{"texture", "ui/dash"}}, in)) << in.error();
}

// Whole content folders with one damaged scene each: the scene does not load, one error says
// where, and nothing crashes.
TEST(ContentDamage, DamagedScenesAreRefusedWithWhereTheyGoWrong) {
    // Each child opens two levels, its object and its array, in 27 characters. The 13-character
    // opening holds 2 levels and 49 children add 98, so level 100 ends at column 13 + 49 * 27 =
    // 1336 and the next brace, at 1337, is refused.
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 10000; ++i) deep += R"({"name": "N", "children": [)";
    for (int i = 0; i < 10000; ++i) deep += "]}";
    deep += "]}";
    struct Case {
        const char* name;
        std::string scene;
        const char* error;
    };
    const Case cases[] = {
        {"10,000 nested children", deep,
         "scenes/Level.json: line 1, column 1337: nested deeper than 100 levels"},
        {"a syntax error", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
         "scenes/Level.json: line 2, column 16: syntax error while parsing object key - "
         "unexpected '}'; expected string literal"},
        {"a chain of 40 templates", R"({"objects": [{"template": "T0"}]})",
         "templates nest deeper than 32 levels"},
        {"a device in place of a template", R"({"objects": [{"template": "Zero"}]})",
         "templates/Zero.json: not a regular file"},
        {"a folder in place of a sound",
         R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "Folder"}]}]})",
         "cannot read Folder.wav: a folder"},
        {"a folder in place of a mesh",
         R"({"objects": [{"name": "A", "components": [{"type": "MeshFilter", "mesh": "Folder"}]}]})",
         "cannot read Folder.obj: a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rebound_test::ScratchDir folder("rebound-damaged-content");
        std::filesystem::create_directories(folder / "scenes");
        std::filesystem::create_directories(folder / "templates");
        std::ofstream(folder / "build.json") << R"({"scenes": ["scenes/Level.json"]})";
        std::ofstream(folder / "scenes" / "Level.json") << c.scene;
        // T0 holds T1 as a child, T1 holds T2, and so on to T39, which holds T40. T40 has no
        // children, so the chain is finite and it is the depth limit, not a cycle, that stops it.
        for (int i = 0; i < 40; ++i)
            std::ofstream(folder / "templates" / ("T" + std::to_string(i) + ".json"))
                << R"({"name": "T", "children": [{"template": "T)" + std::to_string(i + 1) +
                       R"("}]})";
        std::ofstream(folder / "templates" / "T40.json") << R"({"name": "End"})";
        // Reading this device never reaches an end, so the load can finish only if the file's kind
        // is checked before its contents are read.
        std::filesystem::create_symlink("/dev/zero", folder / "templates" / "Zero.json");
        // Directories carrying the file names that the last two rows lead to, so the path exists
        // but holds no file to read.
        std::filesystem::create_directories(folder / "audio" / "Folder.wav");
        std::filesystem::create_directories(folder / "meshes" / "Folder.obj");
        AppOptions options;
        options.content = folder.path();
        const auto content = loadContent(options);  // the platform's components: sounds, meshes
        // Starts after loadContent, so the lines it holds come from loading the scene.
        log::Capture capture;
        EXPECT_FALSE(content->loadScene(0));
        EXPECT_THAT(capture.lines(), testing::Contains(testing::HasSubstr(c.error)));
    }
}

}  // namespace
