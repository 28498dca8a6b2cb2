#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/scene/assets.h"
#include "platform/scene/fields.h"

namespace platform {

class JsonReader;

enum class BlendMode { Opaque, Transparent, Additive };

// How a surface is drawn: the shader's name, a colour, a texture name (empty for none), a blend
// mode and named shader values. Every material has the vector "_mainTextureScale" (the texture's
// repeats along u and v, default (1, 1, 0, 0)).
class Material {
public:
    Material();

    // Read from a material file's JSON (see docs/scene-format.md); null with the reader's error
    // set when the document is malformed.
    [[nodiscard]] static std::shared_ptr<Material> fromJson(const Json& document, JsonReader& in);

    const std::string& shader() const { return shader_; }
    void setShader(std::string shader) { shader_ = std::move(shader); }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    const std::string& texture() const { return texture_; }
    void setTexture(std::string texture) { texture_ = std::move(texture); }
    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode mode) { blendMode_ = mode; }

    // Named values; reading a name that was never set gives zero.
    void setVector(std::string name, Vec4 value);
    Vec4 getVector(std::string_view name) const;
    bool hasVector(std::string_view name) const { return vectors_.contains(name); }
    void setFloat(std::string name, float value);
    float getFloat(std::string_view name) const;
    const std::map<std::string, Vec4, std::less<>>& vectors() const { return vectors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
    std::string shader_ = "standard";
    Color color_ = Color::white();
    std::string texture_;
    BlendMode blendMode_ = BlendMode::Opaque;
    std::map<std::string, Vec4, std::less<>> vectors_;
    std::map<std::string, float, std::less<>> floats_;
};

// Scene data names materials by file: content/materials/NAME.json.
template <>
struct AssetTraits<Material> {
    static constexpr const char* folder = "materials";
    static constexpr const char* extension = ".json";
    [[nodiscard]] static std::shared_ptr<const Material> load(const std::filesystem::path& file,
                                                              std::string& error);
};

}  // namespace platform
