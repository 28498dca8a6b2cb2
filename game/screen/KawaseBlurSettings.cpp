#include "game/screen/KawaseBlurSettings.h"

#include "platform/render/material.h"
#include "platform/scene/content.h"

namespace {

bool fail(std::string& error, const std::string& key, const std::string& why) {
    error = key + ": " + why;
    return false;
}

}  // namespace

bool KawaseBlurSettings::read(const platform::Json& json, platform::Content& content,
                              std::string& error) {
    if (!json.is_object()) return fail(error, "settings", "expected an object");
    for (const auto& [key, value] : json.items()) {
        if (key == "renderPassEvent") {
            if (!platform::readRenderPassEvent(value, renderPassEvent))
                return fail(error, key, "expected an insertion point");
        } else if (key == "blurMaterial") {
            if (!value.is_string()) return fail(error, key, "expected a material name");
            std::string why;
            blurMaterial = content.asset<platform::Material>(value.get<std::string>(), why);
            if (!blurMaterial) return fail(error, key, why);
        } else if (key == "blurPasses" || key == "downsample") {
            const platform::IntRange range =
                key == "blurPasses" ? kBlurPassesRange : kDownsampleRange;
            const auto number = platform::intIn(value, range);
            if (!number) return fail(error, key, range.expected());
            (key == "blurPasses" ? blurPasses : downsample) = *number;
        } else if (key == "copyToFramebuffer") {
            if (!value.is_boolean()) return fail(error, key, "expected true or false");
            copyToFramebuffer = value.get<bool>();
        } else if (key == "targetName") {
            if (!value.is_string()) return fail(error, key, "expected a string");
            targetName = value.get<std::string>();
        } else {
            return fail(error, key, "unknown field");
        }
    }
    if (!blurMaterial) return fail(error, "blurMaterial", "missing");
    return true;
}
