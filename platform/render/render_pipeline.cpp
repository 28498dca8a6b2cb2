/*
 * Reads the rendering set-up into settings and a list of features, then runs those features'
 * passes for a camera. Loading is all or nothing: reading stops at the first error, and a fresh
 * default pipeline replaces the partly filled one. renderCamera() reuses the pipeline's own queue,
 * context and command buffer, so one call must finish before the next begins.
 */
#include "platform/render/render_pipeline.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/json_reader.h"
#include "platform/core/log.h"
#include "platform/scene/content.h"

namespace platform {

namespace {

// The chain stops at the first value that fails, leaving the earlier ones already written to
// `light`.
bool readLight(const Json& j, LightSettings& light, JsonReader& in) {
    return in.object(
               j, "light",
               {"rotation", "color", "intensity", "shadowStrength", "shadows", "shadowMapSize"}) &&
           (!j.contains("rotation") || in.vec3(j["rotation"], "light.rotation", light.rotation)) &&
           in.color(j, "color", "light", light.color) &&
           in.number(j, "intensity", "light", light.intensity) &&
           in.number(j, "shadowStrength", "light", light.shadowStrength) &&
           in.boolean(j, "shadows", "light", light.shadows) &&
           in.integer(j, "shadowMapSize", "light", {16, 8192}, light.shadowMapSize);
}

bool readFeature(const Json& entry, const std::string& where, Content& content, JsonReader& in,
                 std::unique_ptr<ScriptableRendererFeature>& out) {
    std::string type;
    if (!in.object(entry, where, {"type", "settings"})) return false;
    const Json* named = in.required(entry, "type", where);
    if (!named || !in.text(*named, JsonReader::member(where, "type"), type)) return false;
    // `out` is set before the settings are read, so it can hold a feature even when this returns
    // false; callers must go by the result.
    out = rendererFeatures().create(type);
    if (!out)
        return in.fail(JsonReader::member(where, "type"), "unknown feature type \"" + type + "\"");
    // Without "settings" the feature still gets its read() call, with an empty object.
    const auto settings = entry.find("settings");
    return out->read(settings == entry.end() ? Json::object() : *settings,
                     JsonReader::member(where, "settings"), content, in);
}

}  // namespace

std::unique_ptr<RenderPipeline> RenderPipeline::load(Content& content) {
    auto pipeline = std::make_unique<RenderPipeline>();
    const auto file = content.root() / kFile;
    if (!std::filesystem::exists(file)) return pipeline;
    JsonReader in(kFile);
    if (const auto document = in.parse(file); document && pipeline->read(*document, content, in))
        return pipeline;
    log::error(in.error());
    // A failed read() may already have changed settings and added features, so that pipeline is
    // dropped for a new one.
    return std::make_unique<RenderPipeline>();
}

bool RenderPipeline::read(const Json& document, Content& content, JsonReader& in) {
    const Json* features = nullptr;
    if (!in.object(
            document, "",
            {"light", "ambientSky", "ambientGround", "skyGradient", "msaaSamples", "features"}) ||
        (document.contains("light") && !readLight(document["light"], settings.light, in)) ||
        !in.color(document, "ambientSky", "", settings.ambientSky) ||
        !in.color(document, "ambientGround", "", settings.ambientGround) ||
        !in.number(document, "skyGradient", "", settings.skyGradient) ||
        !in.integer(document, "msaaSamples", "", {1, 16}, settings.msaaSamples) ||
        !in.array(document, "features", "", features))
        return false;
    // With `features` still null the loop doesn't run. A failure at item 2 leaves items 0 and 1
    // added.
    for (std::size_t i = 0; features && i < features->size(); ++i) {
        std::unique_ptr<ScriptableRendererFeature> feature;
        if (!readFeature((*features)[i], JsonReader::item("features", i), content, in, feature))
            return false;
        addFeature(std::move(feature));
    }
    return true;
}

void RenderPipeline::addFeature(std::unique_ptr<ScriptableRendererFeature> feature) {
    feature->create();
    features_.push_back(std::move(feature));
}

std::vector<RecordedPass> RenderPipeline::renderCamera(RenderingData& renderingData) {
    // Empties the queue first, or the passes of the previous call would run again.
    renderer_.clear();
    for (const auto& feature : features_) feature->addRenderPasses(renderer_, renderingData);
    std::vector<ScriptableRenderPass*> passes = renderer_.queuedPasses();
    // Stable, to keep queue order among equals: passes A, B, C with events 3, 1, 3 run as B, A, C.
    std::stable_sort(passes.begin(), passes.end(), [](const auto* a, const auto* b) {
        return a->renderPassEvent < b->renderPassEvent;
    });

    std::vector<RecordedPass> recorded;
    recorded.reserve(passes.size());
    for (ScriptableRenderPass* pass : passes) {
        // Both are emptied for each pass, so that its record holds its own commands and none of
        // the pass before.
        configureCommands_.clear();
        context_.clear();
        pass->configure(configureCommands_, renderingData.cameraData.cameraTargetDescriptor);
        context_.executeCommandBuffer(configureCommands_);
        pass->execute(context_, renderingData);
        // The same buffer now takes the cleanup commands; without this clear the configure
        // commands would be submitted a second time.
        configureCommands_.clear();
        pass->frameCleanup(configureCommands_);
        context_.executeCommandBuffer(configureCommands_);
        recorded.push_back({pass->renderPassEvent, context_.submitted()});
    }
    return recorded;
}

}  // namespace platform
