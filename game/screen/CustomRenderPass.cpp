/*
 * Records a multi-step blur into a pooled command buffer. The configure step allocates two reduced
 * textures, and execute bounces the image between them through the blur material. The result goes
 * back to the camera image or out as a global texture. The source must be set before execute runs.
 */
#include "game/screen/CustomRenderPass.h"

#include <utility>

using platform::CommandBuffer;
using platform::CommandBufferPool;

CustomRenderPass::CustomRenderPass(std::string tag) : profilerTag(std::move(tag)) {}

void CustomRenderPass::Setup(platform::RenderTargetIdentifier cameraTarget) {
    source = cameraTarget;
}

void CustomRenderPass::configure(CommandBuffer& cmd,
                                 const platform::RenderTextureDescriptor& desc) {
    // Integer division, so downsample must be at least 1: 1920 by 1080 at 4 gives 480 by 270.
    const int width = desc.width / downsample;
    const int height = desc.height / downsample;
    tmpId1 = platform::shaderPropertyToId("tmpBlurRT1");
    tmpId2 = platform::shaderPropertyToId("tmpBlurRT2");
    for (int id : {tmpId1, tmpId2})
        cmd.getTemporaryRT(id, width, height, 0, platform::FilterMode::Bilinear,
                           platform::RenderTextureFormat::ARGB32);
    // Set afresh here, so swaps made by an earlier execute do not carry over.
    tmpRT1 = platform::RenderTargetIdentifier::temporary(tmpId1);
    tmpRT2 = platform::RenderTargetIdentifier::temporary(tmpId2);
    configureTarget({tmpRT1, tmpRT2});
}

void CustomRenderPass::execute(platform::ScriptableRenderContext& context,
                               platform::RenderingData& renderingData) {
    (void)renderingData;
    CommandBuffer* cmd = CommandBufferPool::get(profilerTag);

    cmd->setGlobalFloat("_offset", 1.5f);
    cmd->blit(source, tmpRT1, blurMaterial);
    // Each pass samples a little further out; the two textures take turns.
    for (int i = 1; i < passes - 1; ++i) {
        cmd->setGlobalFloat("_offset", static_cast<float>(i) + 0.5f);
        cmd->blit(tmpRT1, tmpRT2, blurMaterial);
        // After the swap tmpRT1 holds the newest image again, which the next step and the final
        // blit read. With passes at 4 the offsets run 1.5, 1.5, 2.5, 3.5 over four blits.
        std::swap(tmpRT1, tmpRT2);
    }
    cmd->setGlobalFloat("_offset", static_cast<float>(passes) + 0.5f - 1);
    if (copyToFramebuffer) {
        cmd->blit(tmpRT1, source, blurMaterial);
    } else {
        cmd->blit(tmpRT1, tmpRT2, blurMaterial);
        cmd->setGlobalTexture(targetName, tmpRT2);
    }

    context.executeCommandBuffer(*cmd);
    // Emptied before going back to the pool, so the next user does not inherit these commands.
    cmd->clear();
    CommandBufferPool::release(cmd);
}

void CustomRenderPass::frameCleanup(CommandBuffer& cmd) {
    (void)cmd;
}
