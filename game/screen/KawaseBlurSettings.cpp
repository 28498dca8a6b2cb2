/*
 * Fills the blur settings from JSON and resolves the material name to a loaded asset. Checks run
 * in order and stop at the first failure, which is reported with the path of the offending member.
 */
#include "game/screen/KawaseBlurSettings.h"

#include "platform/core/json_reader.h"
#include "platform/render/material.h"
#include "platform/scene/content.h"

bool KawaseBlurSettings::read(const platform::Json& json, const std::string& where,
                              platform::Content& content, platform::JsonReader& in) {
    using platform::JsonReader;
    // The checks short-circuit, so fields read before a failure keep their new values; a false
    // result means the settings may be half filled.
    if (!in.object(json, where,
                   {"renderPassEvent", "blurMaterial", "blurPasses", "downsample",
                    "copyToFramebuffer", "targetName"}) ||
        !in.integer(json, "blurPasses", where, kBlurPassesRange, blurPasses) ||
        !in.integer(json, "downsample", where, kDownsampleRange, downsample) ||
        !in.boolean(json, "copyToFramebuffer", where, copyToFramebuffer) ||
        !in.text(json, "targetName", where, targetName))
        return false;
    // Optional: when absent, the event already in the field stays.
    if (const auto event = json.find("renderPassEvent");
        event != json.end() && !platform::readRenderPassEvent(*event, renderPassEvent))
        return in.fail(JsonReader::member(where, "renderPassEvent"),
                       platform::kExpectedRenderPassEvent);
    // The material is required, unlike the event, because there is no default to fall back on.
    const platform::Json* material = in.required(json, "blurMaterial", where);
    std::string name, why;
    if (!material || !in.text(*material, JsonReader::member(where, "blurMaterial"), name))
        return false;
    // On failure the lookup's reason in why becomes the error text.
    blurMaterial = content.asset<platform::Material>(name, why);
    return blurMaterial || in.fail(JsonReader::member(where, "blurMaterial"), why);
}
