#pragma once

#include <memory>
#include <string>

#include "platform/render/render_pass.h"

namespace platform {
class Material;
}

// The blur pass: shrinks the camera image, runs it through the blur material with a growing
// sampling offset, then writes it back or publishes it as a global texture.
class CustomRenderPass : public platform::ScriptableRenderPass {
public:
    std::shared_ptr<const platform::Material> blurMaterial;
    int passes = 1;
    int downsample = 1;
    bool copyToFramebuffer = false;
    std::string targetName;
    std::string profilerTag;
    int tmpId1 = -1;
    int tmpId2 = -1;
    platform::RenderTargetIdentifier tmpRT1;
    platform::RenderTargetIdentifier tmpRT2;
    platform::RenderTargetIdentifier source;  // the camera image to blur

    explicit CustomRenderPass(std::string profilerTag);

    void Setup(platform::RenderTargetIdentifier source);

    void configure(platform::CommandBuffer& cmd,
                   const platform::RenderTextureDescriptor& cameraTextureDescriptor) override;
    void execute(platform::ScriptableRenderContext& context,
                 platform::RenderingData& renderingData) override;
    void frameCleanup(platform::CommandBuffer& cmd) override;
};
