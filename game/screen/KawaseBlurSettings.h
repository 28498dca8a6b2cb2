#pragma once

#include <memory>
#include <string>

#include "platform/render/render_pass.h"
#include "platform/scene/fields.h"

namespace platform {
class Content;
class JsonReader;
class Material;
}  // namespace platform

// How the background blur runs, as the rendering set-up writes it.
class KawaseBlurSettings {
public:
    platform::RenderPassEvent renderPassEvent =
        platform::RenderPassEvent::AfterRenderingTransparents;
    std::shared_ptr<const platform::Material> blurMaterial;
    int blurPasses = 1;  // each pass draws the whole screen once more
    int downsample = 1;
    static constexpr platform::IntRange kBlurPassesRange{0, 16};
    static constexpr platform::IntRange kDownsampleRange{1, 16};
    bool copyToFramebuffer = false;
    std::string targetName = "_blurTexture";

    // From the set-up's JSON: any of the fields above by name, "blurMaterial" naming a material
    // asset. A number out of its range or a missing material is a broken set-up.
    [[nodiscard]] bool read(const platform::Json& json, const std::string& where,
                            platform::Content& content, platform::JsonReader& in);
};
