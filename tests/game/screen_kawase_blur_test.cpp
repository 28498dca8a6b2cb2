/*
 * Checks the blur by the render commands it records, without drawing anything. The fixture turns
 * the current settings into a pass, runs it for one camera frame and hands back the submitted
 * commands in order. Tests then pick out commands by kind, or replay them into a set of shader
 * globals to see which values were in force. The last tests use the game's real content instead:
 * one loads its rendering set-up, the other feeds the settings reader broken input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/GameComponents.h"
#include "game/screen/KawaseBlur.h"
#include "platform/core/json_reader.h"
#include "platform/render/material.h"
#include "platform/render/render_pipeline.h"
#include "platform/scene/content.h"

using namespace platform;

namespace {

// The commands of one camera frame through a blur set up with the given settings.
class ScreenKawaseBlur : public testing::Test {
protected:
    // Sets the feature up from its settings, then renders one camera frame.
    std::vector<RenderCommand> renderFrame(int width = 1920, int height = 1080) {
        // The pass works on its own copy of the settings, so a test has to change them before it
        // calls renderFrame.
        blur.create();
        RenderingData data;
        data.cameraData.cameraTargetDescriptor = {width, height, 24};
        ScriptableRenderer renderer;
        blur.addRenderPasses(renderer, data);
        EXPECT_EQ(renderer.queuedPasses().size(), 1u);
        CommandBuffer cmd;
        ScriptableRenderPass& pass = *renderer.queuedPasses().front();
        // The order matters: configure records the texture requests, and running that buffer first
        // places them ahead of the blits in the submitted list, as a real frame needs.
        pass.configure(cmd, data.cameraData.cameraTargetDescriptor);
        ScriptableRenderContext context;
        context.executeCommandBuffer(cmd);
        pass.execute(context, data);
        return context.submitted();
    }

    // The result points into the given vector, so the caller must keep that vector in a variable
    // for as long as it uses the pointers.
    static std::vector<const RenderCommand*> of(const std::vector<RenderCommand>& commands,
                                                RenderCommand::Kind kind) {
        std::vector<const RenderCommand*> found;
        for (const auto& c : commands)
            if (c.kind == kind) found.push_back(&c);
        return found;
    }

    // The "_offset" in force at each blit.
    static std::vector<float> blitOffsets(const std::vector<RenderCommand>& commands) {
        // Replays the commands one by one, because the offset changes between blits; reading it
        // after the whole frame would give only the last value.
        ShaderGlobals globals;
        std::vector<float> offsets;
        for (const auto& c : commands) {
            globals.apply(c);
            if (c.kind == RenderCommand::Kind::Blit) offsets.push_back(globals.getFloat("_offset"));
        }
        return offsets;
    }

    KawaseBlur blur;
    std::shared_ptr<Material> material = std::make_shared<Material>();
};

TEST_F(ScreenKawaseBlur, BlitsAndOffsetsGrowWithThePassCount) {
    struct Case {
        int passes;
        std::vector<float> offsets;
    };
    // The first blit has offset 1.5, the middle ones count up from 1.5, and the last has the pass
    // count minus 0.5. With 4 passes that is 1.5, then 1.5 and 2.5, then 3.5. One pass still makes
    // two blits, the last at 0.5.
    for (const Case& c : {Case{1, {1.5f, 0.5f}}, Case{2, {1.5f, 1.5f}}, Case{3, {1.5f, 1.5f, 2.5f}},
                          Case{4, {1.5f, 1.5f, 2.5f, 3.5f}}}) {
        SCOPED_TRACE(c.passes);
        blur.settings.blurPasses = c.passes;
        blur.settings.blurMaterial = material;
        const auto commands = renderFrame();
        EXPECT_EQ(blitOffsets(commands), c.offsets);
        for (const RenderCommand* b : of(commands, RenderCommand::Kind::Blit))
            EXPECT_EQ(b->material, material);
    }
}

TEST_F(ScreenKawaseBlur, TexturesAreTheCameraSizeOverTheDownsample) {
    struct Case {
        int downsample, width, height;
    };
    // 1920 by 1080 over 3 divides evenly into 640 by 360. Over 7 it is about 274.3 by 154.3, which
    // must become 274 by 154.
    for (const Case& c : {Case{3, 640, 360}, Case{7, 274, 154}}) {
        SCOPED_TRACE(c.downsample);
        blur.settings.downsample = c.downsample;
        const auto commands = renderFrame(1920, 1080);
        const auto textures = of(commands, RenderCommand::Kind::GetTemporaryRT);
        ASSERT_EQ(textures.size(), 2u);
        EXPECT_EQ(textures[0]->nameId, shaderPropertyToId("tmpBlurRT1"));
        EXPECT_EQ(textures[1]->nameId, shaderPropertyToId("tmpBlurRT2"));
        for (const RenderCommand* t : textures) {
            EXPECT_EQ(t->descriptor.width, c.width);
            EXPECT_EQ(t->descriptor.height, c.height);
            // The camera's descriptor asks for 24 depth bits, but the blur textures only hold
            // colour, so the pass must clear that value and not pass it on.
            EXPECT_EQ(t->descriptor.depthBufferBits, 0);
            EXPECT_EQ(t->descriptor.filterMode, FilterMode::Bilinear);
            EXPECT_EQ(t->descriptor.colorFormat, RenderTextureFormat::ARGB32);
        }
        // The pass must also name both textures as its colour attachments, in the order in which
        // it asked for them.
        const auto& pass = *blur.scriptablePass;
        EXPECT_EQ(pass.colorAttachments(),
                  (std::vector{RenderTargetIdentifier::temporary(pass.tmpId1),
                               RenderTargetIdentifier::temporary(pass.tmpId2)}));
    }
}

TEST_F(ScreenKawaseBlur, DefaultsPublishTheBlurredImageAsAGlobalTexture) {
    blur.settings.blurMaterial = material;
    const auto commands = renderFrame();
    const auto blits = of(commands, RenderCommand::Kind::Blit);
    // Only the material is set, so this also pins the defaults: two blits, full camera size, and
    // no copy to the screen.
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(of(commands, RenderCommand::Kind::GetTemporaryRT)[0]->descriptor.width, 1920);
    EXPECT_EQ(blits[0]->source, RenderTargetIdentifier::cameraTarget());

    ShaderGlobals globals;
    // Applying the whole frame leaves the globals as later passes would find them.
    globals.apply(commands);
    EXPECT_EQ(globals.texture("_blurTexture"), blits.back()->destination);
    // The result goes to a texture of its own, so the camera image stays sharp and a shader can
    // choose to sample the blurred one.
    EXPECT_NE(blits.back()->destination, RenderTargetIdentifier::cameraTarget());
}

TEST_F(ScreenKawaseBlur, CopyToFramebufferReplacesTheCameraImage) {
    blur.settings.copyToFramebuffer = true;
    blur.settings.blurPasses = 3;
    const auto commands = renderFrame();
    const auto blits = of(commands, RenderCommand::Kind::Blit);
    ASSERT_EQ(blits.size(), 3u);
    EXPECT_EQ(blits.back()->destination, RenderTargetIdentifier::cameraTarget());
    // With the result already in the camera image, no texture is published under the target name.
    EXPECT_TRUE(of(commands, RenderCommand::Kind::SetGlobalTexture).empty());
}

// Four blits share two temporary textures, so source and destination have to swap after each one.
// A blit that read and wrote the same texture would have an undefined result.
TEST_F(ScreenKawaseBlur, EachBlitReadsWhatTheOneBeforeWrote) {
    blur.settings.blurPasses = 4;
    blur.settings.targetName = "_menuBlur";
    const auto commands = renderFrame();
    const auto blits = of(commands, RenderCommand::Kind::Blit);
    ASSERT_EQ(blits.size(), 4u);
    for (std::size_t i = 1; i < blits.size(); ++i) {
        EXPECT_EQ(blits[i]->source, blits[i - 1]->destination) << i;
        EXPECT_NE(blits[i]->source, blits[i]->destination) << i;
    }
    ShaderGlobals globals;
    globals.apply(commands);
    EXPECT_EQ(globals.texture("_menuBlur"), blits.back()->destination);
    // The chosen name replaces the default one, so nothing may be published under the default.
    EXPECT_EQ(globals.texture("_blurTexture").kind, RenderTargetIdentifier::Kind::None);
}

TEST_F(ScreenKawaseBlur, CreateCopiesTheSettingsIntoThePass) {
    // The values are given by position, so reordering the fields of the settings breaks this line.
    // Passes and downsample are 5 and 2, not equal, so that a mix-up of the two would show.
    blur.settings = {RenderPassEvent::AfterRenderingOpaques, material, 5, 2, true, "_t"};
    blur.create();
    const CustomRenderPass& pass = *blur.scriptablePass;
    EXPECT_EQ(pass.profilerTag, "KawaseBlur");
    EXPECT_EQ(pass.renderPassEvent, RenderPassEvent::AfterRenderingOpaques);
    EXPECT_EQ(pass.blurMaterial, material);
    EXPECT_EQ(pass.passes, 5);
    EXPECT_EQ(pass.downsample, 2);
    EXPECT_TRUE(pass.copyToFramebuffer);
    EXPECT_EQ(pass.targetName, "_t");
}

// The game's rendering set-up names the feature and its blur material.
TEST(ScreenKawaseBlurSetup, TheGamesSetupRunsTheBlurAfterTransparents) {
    Content content(REBOUND_CONTENT_DIR);
    // The rendering set-up refers to the blur by name, so the game's types are registered before
    // the set-up is loaded.
    registerGameComponents(content.components());
    auto pipeline = RenderPipeline::load(content);
    ASSERT_EQ(pipeline->features().size(), 1u);
    // The cast gives null if the one feature is of another type, and the check after it stops the
    // test before the pointer is used.
    const auto* blur = dynamic_cast<const KawaseBlur*>(pipeline->features()[0].get());
    ASSERT_NE(blur, nullptr);
    ASSERT_NE(blur->settings.blurMaterial, nullptr);
    EXPECT_EQ(blur->settings.blurMaterial->shader(), "blur");
    EXPECT_EQ(blur->scriptablePass->renderPassEvent, RenderPassEvent::AfterRenderingTransparents);

    RenderingData data;
    data.cameraData.cameraTargetDescriptor = {540, 960, 24};
    const auto passes = pipeline->renderCamera(data);
    ASSERT_EQ(passes.size(), 1u);
    ShaderGlobals globals;
    globals.apply(passes[0].commands);
    // A temporary texture under this name shows that the game's set-up publishes the blur and does
    // not copy it to the screen.
    EXPECT_EQ(globals.texture("_blurTexture").kind, RenderTargetIdentifier::Kind::Temporary);
}

TEST(ScreenKawaseBlurSetup, BrokenSettingsAreRejected) {
    Content content(REBOUND_CONTENT_DIR);
    struct Case {
        const char* json;
        const char* error;
    };
    // Each case has one fault, and the message starts with the key concerned. A downsample of 0
    // must be refused because the camera size is divided by it, and a misspelt key is an error
    // instead of being ignored.
    for (const Case& c : {
             Case{R"({"blurMaterial": "Blur", "downsample": 0})",
                  "downsample: expected a whole number from 1 to 16"},
             Case{R"({"blurMaterial": "Blur", "blurPasses": 1000000})",
                  "blurPasses: expected a whole number from 0 to 16"},
             Case{R"({"blurPasses": 2})", "blurMaterial: missing"},
             Case{R"({"blurMaterial": "Nothing"})", "blurMaterial: no materials asset \"Nothing\""},
             Case{R"({"blurMaterial": "Blur", "passes": 2})", "passes: unknown key"},
             Case{R"({"blurMaterial": "Blur", "renderPassEvent": "Later"})",
                  "renderPassEvent: expected an insertion point such as "
                  "\"AfterRenderingTransparents\""},
         }) {
        KawaseBlurSettings settings;
        // A new reader for each case, so that an error from the one before cannot be taken for
        // this one's.
        JsonReader in("");
        EXPECT_FALSE(settings.read(Json::parse(c.json), "", content, in)) << c.json;
        EXPECT_EQ(in.error(), c.error);
    }
}

}  // namespace
