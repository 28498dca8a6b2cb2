/*
 * Tests how a render pipeline is read from JSON and how its features turn into recorded passes,
 * without drawing anything. A marker feature, registered by the fixture, queues passes that each
 * set a global float; replaying a recorded pass's commands gives the float back and so reveals the
 * order. Other tests cover settings, the error text for bad keys, and the fallback to defaults.
 * The last ones look at command buffers alone: global values, the pool, and whether a pass has a
 * visible effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../scratch_dir.h"
#include "platform/core/json_reader.h"
#include "platform/core/log.h"
#include "platform/render/render_pipeline.h"
#include "platform/scene/content.h"

using namespace platform;

namespace {

// A pass that records which point it ran at, as the value of a global float.
class MarkerPass : public ScriptableRenderPass {
public:
    MarkerPass(RenderPassEvent event, float mark) : mark_(mark) { renderPassEvent = event; }

    void configure(CommandBuffer& cmd, const RenderTextureDescriptor& desc) override {
        // Depth is 0 here, while width and height come from the camera's descriptor, which lets a
        // test see that the camera's size arrives.
        cmd.getTemporaryRT(shaderPropertyToId("marker"), desc.width, desc.height, 0,
                           FilterMode::Point, RenderTextureFormat::ARGB32);
    }
    void execute(ScriptableRenderContext& context, RenderingData&) override {
        CommandBuffer* cmd = CommandBufferPool::get("marker");
        cmd->setGlobalFloat("_mark", mark_);
        context.executeCommandBuffer(*cmd);
        // The list goes back after it has been executed, not before, since the pool clears lists
        // and hands them out again.
        CommandBufferPool::release(cmd);
    }

private:
    float mark_;
};

// Queues its passes for every camera; its settings name their points and marks.
class MarkerFeature : public ScriptableRendererFeature {
public:
    // The feature owns the passes and the renderer receives plain pointers, so the passes must
    // live at least as long as the rendering that uses them.
    std::vector<std::unique_ptr<MarkerPass>> passes;
    // Lets a test check that the pipeline calls create once for each feature it reads.
    int created = 0;

    bool read(const Json& settings, const std::string& where, Content&, JsonReader& in) override {
        // A missing key leaves its message in the reader, prefixed with where; returning false
        // passes the failure up to the pipeline's read.
        if (!in.required(settings, "points", where)) return false;
        // Each point is a pair: the number of the event, then the mark to record.
        for (const Json& p : settings["points"])
            passes.push_back(std::make_unique<MarkerPass>(
                static_cast<RenderPassEvent>(p[0].get<int>()), p[1].get<float>()));
        return true;
    }
    void create() override { ++created; }
    void addRenderPasses(ScriptableRenderer& renderer, RenderingData&) override {
        for (auto& p : passes) renderer.enqueuePass(p.get());
    }
};

class RenderPassPipeline : public testing::Test {
protected:
    // Runs for each test of the fixture, before any JSON that names "Marker" is read.
    RenderPassPipeline() { rendererFeatures().add<MarkerFeature>("Marker"); }

    std::vector<RecordedPass> render(RenderPipeline& pipeline) {
        RenderingData data;
        data.cameraData.cameraTargetDescriptor = {540, 960, 24};
        return pipeline.renderCamera(data);
    }

    static float markOf(const RecordedPass& pass) {
        // Starting from empty globals ensures that the value comes from this pass and not from an
        // earlier one.
        ShaderGlobals globals;
        globals.apply(pass.commands);
        return globals.getFloat("_mark");
    }

    Content content;
};

TEST_F(RenderPassPipeline, PassesRunByInsertionPointThenQueueOrder) {
    RenderPipeline pipeline;
    JsonReader in("");
    // Sorted by event, the marks come out as 4 (0), 2 (300), then 1 and 3 (both 500). The two at
    // 500 keep their queue order, so the sort must be stable.
    ASSERT_TRUE(pipeline.read(Json::parse(R"({"features": [{"type": "Marker", "settings":
        {"points": [[500, 1], [300, 2], [500, 3], [0, 4]]}}]})"),
                              content, in))
        << in.error();
    ASSERT_EQ(pipeline.features().size(), 1u);
    // The cast holds because the one feature in the setup is of the "Marker" type, which the
    // fixture registers as MarkerFeature.
    EXPECT_EQ(static_cast<MarkerFeature&>(*pipeline.features()[0]).created, 1);

    const auto passes = render(pipeline);
    std::vector<float> marks;
    for (const auto& p : passes) marks.push_back(markOf(p));
    EXPECT_EQ(marks, (std::vector<float>{4, 2, 1, 3}));
    EXPECT_EQ(passes[0].event, RenderPassEvent::BeforeRendering);
    EXPECT_EQ(passes[3].event, RenderPassEvent::AfterRenderingTransparents);
    // What configure asked for comes first, sized for the camera.
    ASSERT_EQ(passes[0].commands.size(), 2u);
    EXPECT_EQ(passes[0].commands[0].kind, RenderCommand::Kind::GetTemporaryRT);
    EXPECT_EQ(passes[0].commands[0].descriptor.width, 540);
    // A second frame records afresh: nothing carries over.
    EXPECT_EQ(render(pipeline)[0].commands.size(), 2u);
}

TEST_F(RenderPassPipeline, SettingsOverrideTheDefaults) {
    RenderPipeline pipeline;
    JsonReader in("");
    ASSERT_TRUE(pipeline.read(Json::parse(R"({"light": {"rotation": [90, 0, 0], "shadows": false,
        "shadowMapSize": 512}, "ambientSky": [1, 0, 0], "msaaSamples": 1})"),
                              content, in))
        << in.error();
    const RenderSettings& s = pipeline.settings;
    EXPECT_FALSE(s.light.shadows);
    EXPECT_EQ(s.light.shadowMapSize, 512);
    EXPECT_EQ(s.msaaSamples, 1);
    // Three numbers are enough for a colour; alpha becomes 1.
    EXPECT_EQ(s.ambientSky, (Color{1, 0, 0, 1}));
    // A turn of 90 degrees about x tips the forward axis straight down.
    EXPECT_EQ(s.light.direction(), Vec3::down());
    // The light's JSON does not mention intensity, so a partly given light must keep its other
    // defaults.
    EXPECT_EQ(RenderSettings{}.light.intensity, s.light.intensity);
}

TEST_F(RenderPassPipeline, MalformedSetupsNameTheKey) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each expected message starts with the full path of the key, with list positions in brackets.
    // The size of 3 lies below the accepted minimum of 16.
    for (const Case& c : {
             Case{R"({"lights": {}})", "lights: unknown key"},
             Case{R"({"light": {"shadowMapSize": 3}})",
                  "light.shadowMapSize: expected a whole number from 16 to 8192"},
             Case{R"({"ambientGround": [1, 2]})",
                  "ambientGround: expected [r, g, b] or [r, g, b, a]"},
             Case{R"({"features": [{"type": "Bloom"}]})",
                  "features[0].type: unknown feature type \"Bloom\""},
             Case{R"({"features": [{"type": "Marker", "settings": {}}]})",
                  "features[0].settings.points: missing"},
         }) {
        RenderPipeline pipeline;
        JsonReader in("");
        EXPECT_FALSE(pipeline.read(Json::parse(c.json), content, in)) << c.json;
        EXPECT_EQ(in.error(), c.error);
    }
}

TEST_F(RenderPassPipeline, ABrokenSetupFileLogsAndFallsBackToTheDefaults) {
    const rebound_test::ScratchDir scratch("rebound-render-pipeline");
    const auto& folder = scratch.path();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // pipeline loads it.
    std::ofstream(folder / RenderPipeline::kFile) << R"({"skyGradient": "blue"})";
    Content broken(folder);
    // In place before the load, so the message logged there is caught.
    log::Capture capture;
    const auto pipeline = RenderPipeline::load(broken);
    EXPECT_TRUE(pipeline->features().empty());
    EXPECT_EQ(pipeline->settings.skyGradient, RenderSettings{}.skyGradient);
    EXPECT_TRUE(capture.contains("rendering.json: skyGradient: expected a number"));

    // No file at all must also give a usable pipeline without features.
    std::filesystem::remove(folder / RenderPipeline::kFile);
    EXPECT_TRUE(RenderPipeline::load(broken)->features().empty());
}

TEST(RenderPassCommands, GlobalsKeepTheLatestValueAndPoolsHandBackClearedLists) {
    CommandBuffer* cmd = CommandBufferPool::get("first");
    cmd->setGlobalFloat("_offset", 1.5f);
    cmd->setGlobalTexture("_blurTexture", RenderTargetIdentifier::temporary(7));
    cmd->setGlobalFloat("_offset", 2.5f);
    ShaderGlobals globals;
    globals.apply(cmd->commands());
    // The offset was set twice in one list; commands are applied in order and the later 2.5 wins.
    EXPECT_EQ(globals.getFloat("_offset"), 2.5f);
    EXPECT_EQ(globals.texture("_blurTexture"), RenderTargetIdentifier::temporary(7));
    EXPECT_EQ(shaderPropertyName(shaderPropertyToId("_offset")), "_offset");

    CommandBufferPool::release(cmd);
    CommandBuffer* again = CommandBufferPool::get("second");
    // The released list is handed out again, so a pointer kept after release may come to belong to
    // someone else.
    EXPECT_EQ(again, cmd);
    EXPECT_TRUE(again->commands().empty());
    EXPECT_EQ(again->name(), "second");
    CommandBufferPool::release(again);
}

}  // namespace

namespace {

// A blur's commands: a picture made from the camera's, then published (and maybe shown).
RecordedPass blurPass(bool copyToCamera) {
    // The final copy to the camera is the one difference between the two variants, which isolates
    // what the skipping test depends on.
    CommandBuffer cmd;
    const int texture = shaderPropertyToId("_blurTexture");
    cmd.getTemporaryRT(texture, 270, 480, 0, FilterMode::Bilinear, RenderTextureFormat::ARGB32);
    cmd.blit(RenderTargetIdentifier::cameraTarget(), RenderTargetIdentifier::temporary(texture));
    cmd.setGlobalTexture("_blurTexture", RenderTargetIdentifier::temporary(texture));
    if (copyToCamera)
        cmd.blit(RenderTargetIdentifier::temporary(texture),
                 RenderTargetIdentifier::cameraTarget());
    return {RenderPassEvent::AfterRenderingOpaques, cmd.commands()};
}

TEST(RenderPassCommands, APassIsSkippableOnlyWhenNobodyReadsWhatItPublishes) {
    // Builds the question passIsSeen asks: does anybody read this texture? The name is captured by
    // value, since the returned function outlives the call.
    const auto reads = [](std::string name) {
        return [name](const std::string& texture) { return texture == name; };
    };
    EXPECT_FALSE(passIsSeen(blurPass(false), reads("")));
    // Something is being read, but not what the blur publishes, so the pass counts as unseen.
    EXPECT_FALSE(passIsSeen(blurPass(false), reads("Wall")));
    EXPECT_TRUE(passIsSeen(blurPass(false), reads("_blurTexture")));
    EXPECT_TRUE(passIsSeen(blurPass(true), reads("")));  // it shows on the camera's image

    // With neither a published texture nor a copy to the camera, the answer must be yes: dropping
    // a pass whose purpose is unknown could lose something visible.
    CommandBuffer unknown;  // publishes nothing: what it is for cannot be told
    unknown.setGlobalFloat("_mark", 1);
    EXPECT_TRUE(passIsSeen({RenderPassEvent::AfterRendering, unknown.commands()}, reads("")));
}

}  // namespace
