#include "platform/render/material.h"

#include "platform/core/json_text.h"

namespace platform {

namespace {

bool readNumbers(const Json& j, std::size_t minCount, std::size_t maxCount, float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool readBlendMode(const Json& j, BlendMode& out) {
    if (!j.is_string()) return false;
    const auto name = j.get<std::string>();
    if (name == "opaque")
        out = BlendMode::Opaque;
    else if (name == "transparent")
        out = BlendMode::Transparent;
    else if (name == "additive")
        out = BlendMode::Additive;
    else
        return false;
    return true;
}

// Fails with "KEY: WHY".
std::shared_ptr<Material> failAt(std::string& error, std::string_view key, std::string_view why) {
    error = std::string(key) + ": " + std::string(why);
    return nullptr;
}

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

std::shared_ptr<Material> Material::fromJson(const Json& doc, std::string& error) {
    if (!doc.is_object()) return failAt(error, "(top)", "a material must be a JSON object");
    auto m = std::make_shared<Material>();
    for (const auto& [key, value] : doc.items()) {
        if (key == "shader" || key == "texture") {
            if (!value.is_string()) return failAt(error, key, "expected a string");
            if (key == "texture" && !isContentPath(value.get<std::string>()))
                return failAt(error, key, "a texture name must stay inside the content folder");
            (key == "shader" ? m->shader_ : m->texture_) = value.get<std::string>();
        } else if (key == "color") {
            Color c;
            if (!readNumbers(value, 3, 4, &c.r))
                return failAt(error, key, "expected [r, g, b] or [r, g, b, a]");
            m->color_ = c;
        } else if (key == "blend") {
            if (!readBlendMode(value, m->blendMode_))
                return failAt(error, key, R"(expected "opaque", "transparent" or "additive")");
        } else if (key == "vectors") {
            if (!value.is_object()) return failAt(error, key, "expected an object of vectors");
            for (const auto& [name, v] : value.items()) {
                Vec4 vec;
                if (!readNumbers(v, 1, 4, &vec.x))
                    return failAt(error, key + "." + name, "expected 1 to 4 numbers");
                m->vectors_[name] = vec;
            }
        } else if (key == "floats") {
            if (!value.is_object()) return failAt(error, key, "expected an object of numbers");
            for (const auto& [name, v] : value.items()) {
                if (!v.is_number()) return failAt(error, key + "." + name, "expected a number");
                m->floats_[name] = v.get<float>();
            }
        } else {
            return failAt(error, key, "unknown key");
        }
    }
    return m;
}

std::shared_ptr<const Material> AssetTraits<Material>::load(const std::filesystem::path& file,
                                                            std::string& error) {
    const std::string where = "material \"" + file.stem().string() + "\": ";
    const auto doc = readJsonFile(file, error);
    if (!doc) {
        error = where + error;
        return nullptr;
    }
    auto material = Material::fromJson(*doc, error);
    if (!material) error = where + error;
    return material;
}

}  // namespace platform
