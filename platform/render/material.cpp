/*
 * Stores a material's named values and builds materials from JSON. Loading a file parses it with a
 * JsonReader and hands the document to fromJson, which fills a fresh Material. The same reader
 * goes through both steps, so its error explains a failure in either.
 */
#include "platform/render/material.h"

#include <array>

#include "platform/core/json_reader.h"

namespace platform {

namespace {

// Same order as BlendMode, since fromJson casts an index into this list to the enum: "additive" is
// index 2, BlendMode::Additive.
constexpr std::array<std::string_view, 3> kBlendNames{"opaque", "transparent", "additive"};

}  // namespace

Material::Material() {
    vectors_["_mainTextureScale"] = {1, 1, 0, 0};
}

void Material::setVector(std::string name, Vec4 value) {
    vectors_[std::move(name)] = value;
}

Vec4 Material::getVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vec4{} : it->second;
}

void Material::setFloat(std::string name, float value) {
    floats_[std::move(name)] = value;
}

float Material::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Material> Material::fromJson(const Json& doc, JsonReader& in) {
    auto m = std::make_shared<Material>();
    const auto blend = doc.find("blend");
    std::size_t blendIndex = 0;
    if (!in.object(doc, "", {"shader", "texture", "color", "blend", "vectors", "floats"}) ||
        !in.text(doc, "shader", "", m->shader_) || !in.text(doc, "texture", "", m->texture_) ||
        !in.color(doc, "color", "", m->color_) ||
        (blend != doc.end() && !in.named(*blend, "blend", kBlendNames, blendIndex)))
        return nullptr;
    // Checked only when the key is present: without it the name stays empty, which means no
    // texture.
    if (doc.contains("texture") && !isContentPath(m->texture_)) {
        in.fail("texture", "a texture name must stay inside the content folder");
        return nullptr;
    }
    if (blend != doc.end()) m->blendMode_ = static_cast<BlendMode>(blendIndex);
    const bool valuesRead =
        in.members(doc, "vectors", "",
                   [&](const std::string& name, const Json& value, const std::string& at) {
                       Vec4 v;
                       // Stored only after a good read; a "_mainTextureScale" from the file
                       // replaces the constructor's default.
                       return in.floats(value, at, 1, 4, &v.x) && (m->vectors_[name] = v, true);
                   }) &&
        in.members(doc, "floats", "",
                   [&](const std::string& name, const Json& value, const std::string& at) {
                       // The entry is created before its number is read; a failed read leaves no
                       // trace, because the whole material is dropped.
                       return in.number(value, at, m->floats_[name]);
                   });
    return valuesRead ? m : nullptr;
}

std::shared_ptr<const Material> AssetTraits<Material>::load(const std::filesystem::path& file,
                                                            std::string& error) {
    JsonReader in(std::string(folder) + "/" + file.filename().string());
    const auto doc = in.parse(file);
    auto material = doc ? Material::fromJson(*doc, in) : nullptr;
    if (!material) error = in.error();
    return material;
}

}  // namespace platform
