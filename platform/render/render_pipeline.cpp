#include "platform/render/render_pipeline.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/scene/content.h"

namespace platform {

namespace {

bool fail(std::string& error, const std::string& key, const std::string& why) {
    error = key + ": " + why;
    return false;
}

bool readFloatsInto(const Json& j, std::size_t min, std::size_t max, float* out) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool readColor(const Json& j, Color& out) {
    Color c;
    if (!readFloatsInto(j, 3, 4, &c.r)) return false;
    if (j.size() == 3) c.a = 1;
    out = c;
    return true;
}

bool readLight(const Json& j, LightSettings& light, std::string& error) {
    if (!j.is_object()) return fail(error, "light", "expected an object");
    for (const auto& [key, value] : j.items()) {
        const std::string at = "light." + key;
        if (key == "rotation") {
            if (!readFloatsInto(value, 3, 3, &light.rotation.x))
                return fail(error, at, "expected [x, y, z]");
        } else if (key == "color") {
            if (!readColor(value, light.color)) return fail(error, at, "expected a colour");
        } else if (key == "intensity" || key == "shadowStrength") {
            if (!value.is_number()) return fail(error, at, "expected a number");
            (key == "intensity" ? light.intensity : light.shadowStrength) = value.get<float>();
        } else if (key == "shadows") {
            if (!value.is_boolean()) return fail(error, at, "expected true or false");
            light.shadows = value.get<bool>();
        } else if (key == "shadowMapSize") {
            constexpr IntRange range{16, 8192};
            const auto size = intIn(value, range);
            if (!size) return fail(error, at, range.expected());
            light.shadowMapSize = *size;
        } else {
            return fail(error, at, "unknown key");
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<RenderPipeline> RenderPipeline::load(Content& content) {
    auto pipeline = std::make_unique<RenderPipeline>();
    const auto file = content.root() / kFile;
    if (!std::filesystem::exists(file)) return pipeline;
    std::string error;
    if (const auto document = readJsonFile(file, error);
        document && pipeline->read(*document, content, error))
        return pipeline;
    log::error(std::string(kFile) + ": " + error);
    return std::make_unique<RenderPipeline>();
}

bool RenderPipeline::read(const Json& document, Content& content, std::string& error) {
    if (!document.is_object()) return fail(error, "(top)", "expected an object");
    for (const auto& [key, value] : document.items()) {
        if (key == "light") {
            if (!readLight(value, settings.light, error)) return false;
        } else if (key == "ambientSky" || key == "ambientGround") {
            if (!readColor(value,
                           key == "ambientSky" ? settings.ambientSky : settings.ambientGround))
                return fail(error, key, "expected a colour");
        } else if (key == "skyGradient") {
            if (!value.is_number()) return fail(error, key, "expected a number");
            settings.skyGradient = value.get<float>();
        } else if (key == "msaaSamples") {
            constexpr IntRange range{1, 16};
            const auto samples = intIn(value, range);
            if (!samples) return fail(error, key, range.expected());
            settings.msaaSamples = *samples;
        } else if (key == "features") {
            if (!value.is_array()) return fail(error, key, "expected a list of features");
            for (std::size_t i = 0; i < value.size(); ++i) {
                const Json& entry = value[i];
                const std::string at = "features[" + std::to_string(i) + "]";
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                    return fail(error, at, "expected {\"type\": NAME, \"settings\": {...}}");
                const auto type = entry["type"].get<std::string>();
                auto feature = rendererFeatures().create(type);
                if (!feature) return fail(error, at, "unknown feature type \"" + type + "\"");
                std::string why;
                if (!feature->read(entry.value("settings", Json::object()), content, why))
                    return fail(error, at + "." + type, why);
                addFeature(std::move(feature));
            }
        } else {
            return fail(error, key, "unknown key");
        }
    }
    return true;
}

void RenderPipeline::addFeature(std::unique_ptr<ScriptableRendererFeature> feature) {
    feature->create();
    features_.push_back(std::move(feature));
}

std::vector<RecordedPass> RenderPipeline::renderCamera(RenderingData& renderingData) {
    renderer_.clear();
    for (const auto& feature : features_) feature->addRenderPasses(renderer_, renderingData);
    std::vector<ScriptableRenderPass*> passes = renderer_.queuedPasses();
    std::stable_sort(passes.begin(), passes.end(), [](const auto* a, const auto* b) {
        return a->renderPassEvent < b->renderPassEvent;
    });

    std::vector<RecordedPass> recorded;
    recorded.reserve(passes.size());
    for (ScriptableRenderPass* pass : passes) {
        configureCommands_.clear();
        context_.clear();
        pass->configure(configureCommands_, renderingData.cameraData.cameraTargetDescriptor);
        context_.executeCommandBuffer(configureCommands_);
        pass->execute(context_, renderingData);
        configureCommands_.clear();
        pass->frameCleanup(configureCommands_);
        context_.executeCommandBuffer(configureCommands_);
        recorded.push_back({pass->renderPassEvent, context_.submitted()});
    }
    return recorded;
}

}  // namespace platform
