/*
 * Puts objects in front of a camera, steps the world one frame and inspects the list that
 * buildDrawList makes of it. The tests cover the order and culling of meshes, the geometry
 * generated for lines and particles, the shadow casters, debug lines and recorded render passes.
 * Every test goes through build(), so a change to a component, the pipeline or the debug view
 * shows up in the next list, not in one already built. References to a camera's entry point into
 * the list, which is therefore kept in a local.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input/screen.h"
#include "platform/render/debug_draw.h"
#include "platform/render/draw_list.h"
#include "platform/render/render.h"
#include "platform/scene/world.h"
#include "../test_world.h"

using namespace platform;

namespace {

// A camera at the origin looking along +z, and things to put in front of it.
class RenderDrawList : public testing::Test {
protected:
    // The members declared below are already initialised when this body runs, so the camera object
    // exists and can be tagged.
    RenderDrawList() {
        world.screen().resize(540, 960);
        cameraObject.setTag("MainCamera");
    }

    Object& box(Vec3 position, BlendMode blend = BlendMode::Opaque) {
        Object& o = world.createObject("Box");
        o.setPosition(position);
        o.addComponent<MeshFilter>().setShape({PrimitiveType::Box});
        auto& r = o.addComponent<MeshRenderer>();
        // Asking for material() gives the renderer an instance of its own, so the blend mode set
        // here does not leak into other boxes.
        r.material()->setBlendMode(blend);
        return o;
    }

    LineRenderer& line(std::vector<Vec3> points, float repeats) {
        Object& o = world.createObject("Line");
        auto& r = o.addComponent<LineRenderer>();
        r.width = 0.5f;
        r.setPositions(std::move(points));
        r.material()->setBlendMode(BlendMode::Transparent);
        // The x of the texture scale is the number of repeats over the whole line, not per
        // segment.
        r.material()->setVector("_mainTextureScale", {repeats, 1, 0, 0});
        return r;
    }

    DrawList build() {
        world.frame(1.0f / 60);
        return buildDrawList(world, pipeline);
    }

    // The world comes before the object and camera created in it, and so is also destroyed after
    // them.
    rebound_test::TestWorld world;
    RenderPipeline pipeline;
    Object& cameraObject = world.createObject("Main Camera");
    Camera& camera = cameraObject.addComponent<Camera>();
};

TEST_F(RenderDrawList, OpaquesGoNearFirstTransparentsFarFirstAndUnseenOnesNot) {
    Object& far = box({0, 0, 20});
    Object& near = box({0, 0, 5});
    Object& glassFar = box({1, 0, 30}, BlendMode::Transparent);
    Object& glassNear = box({1, 0, 8}, BlendMode::Transparent);
    box({0, 0, -10});  // behind the camera
    Object& hidden = box({0, 0, 12});
    hidden.getComponent<MeshRenderer>()->setEnabled(false);

    const DrawList list = build();
    ASSERT_EQ(list.cameras.size(), 1u);
    const CameraDraw& view = list.cameras[0];
    ASSERT_EQ(view.opaque.size(), 2u);
    // Each box has its own material instance, so the address of the drawn material tells which box
    // an entry came from.
    EXPECT_EQ(view.opaque[0].material, &near.getComponent<MeshRenderer>()->drawnMaterial());
    EXPECT_EQ(view.opaque[1].material, &far.getComponent<MeshRenderer>()->drawnMaterial());
    EXPECT_EQ(view.opaque[0].model.multiplyPoint(Vec3::zero()), (Vec3{0, 0, 5}));
    ASSERT_EQ(view.transparent.size(), 2u);
    EXPECT_EQ(view.transparent[0].material,
              &glassFar.getComponent<MeshRenderer>()->drawnMaterial());
    EXPECT_EQ(view.transparent[1].material,
              &glassNear.getComponent<MeshRenderer>()->drawnMaterial());
    // Every opaque mesh casts, seen or not; transparent ones do not.
    EXPECT_TRUE(list.shadow.enabled);
    // The casters are the boxes at z = 20, 5 and -10. The one behind the camera still counts,
    // while the disabled one does not.
    EXPECT_EQ(list.shadow.casters.size(), 3u);
}

TEST_F(RenderDrawList, CamerasSkipLayersOutsideTheirMask) {
    Object& o = box({0, 0, 5});
    o.setLayer(4);
    // Clears bit 4 and leaves the other layers visible, so only the box's layer can be what hides
    // it.
    camera.cullingMask = {~(1 << 4)};
    EXPECT_TRUE(build().cameras[0].opaque.empty());
}

TEST_F(RenderDrawList, TheShadowMapCoversEveryCaster) {
    box({-3, 0, 5});
    box({4, 2, 9});
    const DrawList list = build();
    // These are the extreme corners of the two unit boxes taken together, for instance -3 - 0.5
    // and 9 + 0.5. Both must fall strictly inside the clip range on all three axes.
    for (Vec3 corner : {Vec3{-3.5f, -0.5f, 4.5f}, Vec3{4.5f, 2.5f, 9.5f}}) {
        const Vec3 clip = list.shadow.lightViewProjection.multiplyPoint(corner);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GT(clip[axis], -1) << axis;
            EXPECT_LT(clip[axis], 1) << axis;
        }
    }
    pipeline.settings.light.shadows = false;
    EXPECT_FALSE(build().shadow.enabled);
}

TEST_F(RenderDrawList, LineTextureRepeatsAlongTheWholeLine) {
    // The segments are 2 and 6 long, 8 in total, with 4 repeats: the bend lies at 2 / 8 * 4 = 1
    // and the end at u = 4.
    LineRenderer& r = line({{0, 0, 5}, {2, 0, 5}, {2, 0, 11}}, 4);
    const DrawList list = build();
    const CameraDraw& view = list.cameras[0];
    ASSERT_EQ(view.transparent.size(), 1u);
    EXPECT_EQ(view.transparent[0].count, 12u);  // two segments, two triangles each
    float lastU = 0;
    for (const DrawVertex& v : view.geometry) lastU = std::max(lastU, v.uv.x);
    EXPECT_FLOAT_EQ(lastU, 4);
    // The first segment is a quarter of the length: its far end sits at u = 1.
    EXPECT_FLOAT_EQ(view.geometry[2].uv.x, 1);
    // The strip is the line's width across and faces the camera.
    const Vec3 a = view.geometry[0].position, b = view.geometry[1].position;
    // Vertices 0 and 1 are the two sides of the strip at its start, while vertex 2 already belongs
    // to the far end of the first segment.
    EXPECT_NEAR(distance(a, b), r.width, 1e-5f);
    EXPECT_NEAR(dot(normalize(b - a), Vec3::forward()), 0, 0.1f);

    r.setEnabled(false);
    EXPECT_TRUE(build().cameras[0].transparent.empty());
}

TEST_F(RenderDrawList, ParticlesAreCameraFacingQuadsOfTheirSize) {
    Object& o = world.createObject("Sparks");
    o.setPosition({0, 0, 6});
    auto& ps = o.addComponent<ParticleSystem>();
    // With no automatic play, emit(3) is the only source of particles. Zero speed keeps them at z
    // = 6 and a lifetime of 10 outlasts the frame that build() runs.
    ps.playOnAwake = false;
    ps.startSpeed = {0, 0};
    ps.startSize = {2, 2};
    ps.startLifetime = {10, 10};
    ps.emit(3);
    const DrawList list = build();
    const CameraDraw& view = list.cameras[0];
    ASSERT_EQ(view.opaque.size(), 1u);  // the default material is opaque
    // Three particles of two triangles each make 3 * 6 = 18 vertices.
    EXPECT_EQ(view.opaque[0].count, 18u);
    for (const DrawVertex& v : view.geometry) {
        EXPECT_NEAR(v.position.z, 6, 1e-4f);  // flat to the view
        // A size of 2 puts every corner 1 away from the particle's centre on both axes.
        EXPECT_NEAR(std::abs(v.position.x), 1, 1e-4f);
        EXPECT_NEAR(std::abs(v.position.y), 1, 1e-4f);
    }
}

TEST_F(RenderDrawList, DebugLinesShowOnlyInTheDevelopmentView) {
    DebugDraw& debug = debugDraw(world);
    // The ray is added while the view is off and is still there two frames later, so the switch
    // governs showing lines, not collecting them.
    debug.ray({0, 0, 5}, {1, 0, 0}, Color::red(), 10);
    EXPECT_TRUE(build().debugLines.empty());
    debug.setEnabled(true);
    const DrawList list = build();
    ASSERT_EQ(list.debugLines.size(), 2u);
    EXPECT_EQ(list.debugLines[1].position, (Vec3{1, 0, 5}));
    EXPECT_EQ(list.debugLines[0].color, Color::red());
}

TEST_F(RenderDrawList, PassesAreRecordedForEachCamera) {
    class Pass : public ScriptableRenderPass {
    public:
        void execute(ScriptableRenderContext& context, RenderingData& data) override {
            CommandBuffer cmd;
            // Recording the descriptor is what lets the test read the target size back from the
            // list. The buffer itself is gone when execute returns, long before the list is
            // inspected.
            cmd.getTemporaryRT(1, data.cameraData.cameraTargetDescriptor);
            context.executeCommandBuffer(cmd);
        }
    };
    class Feature : public ScriptableRendererFeature {
    public:
        // The renderer is handed a bare pointer to this pass, so the pass lives inside the
        // feature, which the pipeline owns from addFeature on.
        Pass pass;
        bool read(const Json&, const std::string&, Content&, JsonReader&) override { return true; }
        void create() override {}
        void addRenderPasses(ScriptableRenderer& renderer, RenderingData&) override {
            renderer.enqueuePass(&pass);
        }
    };
    pipeline.addFeature(std::make_unique<Feature>());
    const DrawList list = build();
    ASSERT_EQ(list.cameras[0].passes.size(), 1u);
    EXPECT_EQ(list.cameras[0].passes[0].commands[0].descriptor.width, 540);
    EXPECT_EQ(list.cameras[0].passes[0].commands[0].descriptor.height, 960);
}

}  // namespace
