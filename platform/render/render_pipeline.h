#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_pass.h"

namespace platform {

class Content;

// The sun: one directional light for the whole game, with its shadow.
struct LightSettings {
    Vec3 rotation{50, -30, 0};  // Euler angles; the light shines along the rotated +z
    Color color{1.0f, 0.97f, 0.92f, 1};
    float intensity = 0.62f;
    bool shadows = true;
    int shadowMapSize = 1024;
    float shadowStrength = 0.55f;  // 1: shadowed surfaces get ambient light only

    Vec3 direction() const { return Quat::euler(rotation) * Vec3::forward(); }
};

struct RenderSettings {
    LightSettings light;
    Color ambientSky{0.50f, 0.52f, 0.58f, 1};     // lights surfaces facing up
    Color ambientGround{0.36f, 0.33f, 0.31f, 1};  // lights surfaces facing down
    // The sky behind the scene runs from the camera's background colour at the bottom of the
    // screen to this much nearer white at the top.
    float skyGradient = 0.15f;
    // Multisampling is cheap on phone GPUs but costly in software renderers; 1 turns it off.
    int msaaSamples = 1;
};

// The rendering set-up: settings and the renderer features every camera runs, read from
// content/rendering.json. It outlives scenes.
class RenderPipeline {
public:
    static constexpr const char* kFile = "rendering.json";

    // Without a set-up file: the default settings and no features. A malformed file logs one
    // error naming the file and the key, and gives the defaults too.
    [[nodiscard]] static std::unique_ptr<RenderPipeline> load(Content& content);
    [[nodiscard]] bool read(const Json& document, Content& content, JsonReader& in);

    RenderSettings settings;

    // Calls the feature's create().
    void addFeature(std::unique_ptr<ScriptableRendererFeature> feature);
    const std::vector<std::unique_ptr<ScriptableRendererFeature>>& features() const {
        return features_;
    }

    // One camera's passes for this frame: each feature queues its passes, which are then
    // configured and executed in the order of their insertion points (queue order among equals).
    // Returns what each pass submitted, in that order.
    std::vector<RecordedPass> renderCamera(RenderingData& renderingData);

private:
    std::vector<std::unique_ptr<ScriptableRendererFeature>> features_;
    ScriptableRenderer renderer_;
    ScriptableRenderContext context_;
    CommandBuffer configureCommands_{"Configure"};
};

}  // namespace platform
