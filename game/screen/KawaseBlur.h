/*
 * Ties the blur settings to the pass they configure: read fills the settings, create turns them
 * into a pass, and addRenderPasses queues it.
 */
#pragma once

#include <memory>

#include "game/screen/CustomRenderPass.h"
#include "game/screen/KawaseBlurSettings.h"
#include "platform/render/render_pass.h"

// Adds the blur pass to every camera's rendering.
class KawaseBlur : public platform::ScriptableRendererFeature {
public:
    KawaseBlurSettings settings;
    // Owned here; the renderer is handed a plain pointer, so the pass must outlive its use there.
    std::unique_ptr<CustomRenderPass> scriptablePass;

    [[nodiscard]] bool read(const platform::Json& json, const std::string& where,
                            platform::Content& content, platform::JsonReader& in) override {
        return settings.read(json, where, content, in);
    }
    void create() override;
    void addRenderPasses(platform::ScriptableRenderer& renderer,
                         platform::RenderingData& renderingData) override;
};
