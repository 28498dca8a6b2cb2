#pragma once

#include <memory>
#include <string>

#include "platform/render/render_pass.h"

namespace platform {
class Content;
class Material;
}  // namespace platform

// How the background blur runs, as the rendering set-up writes it.
class KawaseBlurSettings {
public:
    platform::RenderPassEvent renderPassEvent =
        platform::RenderPassEvent::AfterRenderingTransparents;
    std::shared_ptr<const platform::Material> blurMaterial;
    int blurPasses = 1;
    int downsample = 1;
    bool copyToFramebuffer = false;
    std::string targetName = "_blurTexture";

    // From the set-up's JSON: any of the fields above by name, "blurMaterial" naming a material
    // asset. A downsample below 1 or a missing material is a broken set-up.
    bool read(const platform::Json& json, platform::Content& content, std::string& error);
};
