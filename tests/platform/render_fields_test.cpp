/*
 * Takes scene JSON for render and UI components through the whole loading path: parsing, field
 * validation and, for good data, building objects in a world. The fixture registers the component
 * types and a material named Line in the content that the world also uses, which must happen
 * before anything is parsed. One test then reads the values back from the built components, and
 * the other checks that bad values are reported.
 */
#include <gtest/gtest.h>

#include "platform/render/render.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_parser.h"
#include "platform/scene/world.h"
#include "platform/ui/ui.h"
#include "../test_world.h"

using namespace platform;

namespace {

// Scene data for every render and UI component, read as a level file would be.
class RenderSceneData : public testing::Test {
protected:
    // The world was given this same content, so what is registered here is visible through
    // world.content(). The material is added in memory, and no asset file is needed for it.
    RenderSceneData() {
        registerRenderComponents(content->components());
        registerUiComponents(content->components());
        auto line = std::make_shared<Material>();
        line->setTexture("dashes");
        content->addAsset<Material>("Line", std::shared_ptr<const Material>(line));
    }

    // Errors come from two stages. Field validation runs only on a scene that parsed without
    // errors, so the result never mixes the two.
    std::vector<std::string> errors(const char* json) {
        SceneParser parser(world.content(), "level.json", false);
        auto roots = parser.parseScene(Json::parse(json));
        if (!parser.errors().empty()) return parser.errors();
        return validateFields(roots, "level.json", world.content());
    }

    std::vector<Object*> build(const char* json) {
        SceneParser parser(world.content(), "level.json", false);
        const auto roots = parser.parseScene(Json::parse(json));
        EXPECT_TRUE(parser.errors().empty());
        EXPECT_TRUE(validateFields(roots, "level.json", world.content()).empty());
        SceneBuilder builder(world, "level.json");
        std::vector<Object*> built;
        // Every root is built before finish() is called, so by then an object can be referred to
        // by name wherever it stands in the file. The returned pointers refer to objects in the
        // fixture's world and keep the order of the JSON.
        for (const auto& root : roots) built.push_back(&builder.build(root, nullptr));
        builder.finish();
        return built;
    }

    // Must stay ahead of world, which is constructed from it.
    std::shared_ptr<Content> content = std::make_shared<Content>();
    rebound_test::TestWorld world{content};
};

TEST_F(RenderSceneData, EveryFieldIsRead) {
    // The checks below pick objects by their position in this array, so a new object belongs at
    // the end, along with a change to the expected count.
    const auto objects = build(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.5, "farClipPlane": 200,
             "cullingMask": ["Default"], "backgroundColor": [0, 0, 0]},
            {"type": "CameraBrain", "blendTime": 1.5}]},
        {"name": "Target"},
        {"name": "Zoom", "components": [
            {"type": "VirtualCamera", "priority": 0, "follow": "Target", "lookAt": "Target",
             "followOffset": [0, 3, -5], "damping": 0.25, "fieldOfView": 35}]},
        {"name": "Button", "components": [
            {"type": "MeshFilter", "mesh": "capsule", "radius": 0.25, "height": 1.5},
            {"type": "MeshRenderer", "material": "Line"}]},
        {"name": "Aim", "components": [
            {"type": "LineRenderer", "enabled": false, "width": 0.3, "material": "Line",
             "positions": [[0, 0, 0], [0, 0, 5]]}]},
        {"name": "Pause", "components": [
            {"type": "PointerBlocker", "rect": [10, 20, 30, 40], "blocksRaycasts": false}]}
    ]})");
    // Fatal, because the lines below index the array up to 5.
    ASSERT_EQ(objects.size(), 6u);

    const auto& camera = *objects[0]->getComponent<Camera>();
    EXPECT_EQ(camera.fieldOfView, 40);
    EXPECT_EQ(camera.nearClipPlane, 0.5f);
    EXPECT_EQ(camera.farClipPlane, 200);
    // The list of layer names becomes a bit mask, and Default is its lowest bit.
    EXPECT_EQ(camera.cullingMask.value, 1);
    EXPECT_EQ(camera.backgroundColor, Color::black());
    EXPECT_EQ(objects[0]->getComponent<CameraBrain>()->blendTime, 1.5f);
    EXPECT_EQ(Camera::main(world), &camera);

    const auto& zoom = *objects[2]->getComponent<VirtualCamera>();
    EXPECT_EQ(zoom.priority, 0);
    // The name in the JSON has been resolved to the object itself, here the second root.
    EXPECT_EQ(zoom.follow.get(), objects[1]);
    EXPECT_EQ(zoom.lookAt.get(), objects[1]);
    EXPECT_EQ(zoom.followOffset, (Vec3{0, 3, -5}));
    EXPECT_EQ(zoom.damping, 0.25f);
    EXPECT_EQ(zoom.fieldOfView, 35);

    const auto& filter = *objects[3]->getComponent<MeshFilter>();
    EXPECT_EQ(filter.shape().type, PrimitiveType::Capsule);
    // The height of a capsule includes its round ends: 1.5 gives a half height of 0.75, and the
    // radius alone sets the half width of 0.25.
    EXPECT_NEAR(filter.mesh().bounds.extents.y, 0.75f, 1e-5f);
    EXPECT_NEAR(filter.mesh().bounds.extents.x, 0.25f, 1e-5f);
    EXPECT_EQ(objects[3]->getComponent<MeshRenderer>()->sharedMaterial()->texture(), "dashes");

    const auto& line = *objects[4]->getComponent<LineRenderer>();
    // Being disabled does not stop the other fields from being read, as the width and points below
    // show.
    EXPECT_FALSE(line.enabled());
    EXPECT_EQ(line.width, 0.3f);
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.positions()[1], (Vec3{0, 0, 5}));
    // Compares pointers: both renderers name Line and must share the one asset, not hold equal
    // copies.
    EXPECT_EQ(line.sharedMaterial(), objects[3]->getComponent<MeshRenderer>()->sharedMaterial());

    const auto& pause = *objects[5]->getComponent<PointerBlocker>();
    EXPECT_EQ(pause.rect.x, 10);
    EXPECT_EQ(pause.rect.y, 20);
    EXPECT_EQ(pause.rect.width, 30);
    EXPECT_EQ(pause.rect.height, 40);
    EXPECT_FALSE(pause.blocksRaycasts);
}

TEST_F(RenderSceneData, BadValuesNameTheField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // A case without an error text only requires that something is reported. The third follows an
    // object that does not exist, and the fourth gives a rectangle three numbers where four are
    // needed.
    for (const Case& c : {
             Case{R"({"objects": [{"name": "B", "components": [
                    {"type": "MeshFilter", "mesh": "cone"}]}]})",
                  "level.json: B: MeshFilter.mesh: expected a mesh name: \"box\", \"sphere\", "
                  "\"capsule\", \"cylinder\", \"disc\", \"plane\" or \"none\""},
             Case{R"({"objects": [{"name": "B", "components": [
                    {"type": "MeshRenderer", "material": "Glass"}]}]})",
                  "level.json: B: MeshRenderer.material: no materials asset \"Glass\""},
             Case{R"({"objects": [{"name": "Z", "components": [
                    {"type": "VirtualCamera", "follow": "Nobody"}]}]})",
                  nullptr},
             Case{R"({"objects": [{"name": "P", "components": [
                    {"type": "PointerBlocker", "rect": [0, 0, 10]}]}]})",
                  nullptr},
         }) {
        const auto found = errors(c.json);
        // Exactly one error, so a single bad value must not set off a second message from a later
        // check.
        ASSERT_EQ(found.size(), 1u) << c.json;
        if (c.error) {
            EXPECT_EQ(found[0], c.error);
        }
    }
}

}  // namespace
