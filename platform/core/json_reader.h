#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/format.h"
#include "platform/core/math.h"

namespace platform {

// The number when `j` is a whole number in `range`.
std::optional<int> intIn(const nlohmann::json& j, IntRange range);
// The number when `j` is a number that a float holds (finite, at most float's largest).
std::optional<float> finiteFloat(const nlohmann::json& j);
// True when `j` is [x, y, z] of numbers that floats hold; `out` is then set.
[[nodiscard]] bool readVec3(const nlohmann::json& j, Vec3& out);
// "expected \"a\", \"b\" or \"c\"".
std::string expectedOneOf(std::span<const std::string_view> names);

// Reads one content file. The first failure is kept as one message, "FILE: WHERE: WHAT" (for
// example "anim/Hero.json: transitions[2].to: no state \"thrw\""), where WHERE is the field's
// path in the document, and nothing throws. Readers of optional members leave `out` as it is
// when the member is absent.
class JsonReader {
public:
    using Json = nlohmann::json;

    // `label` names the file in messages, relative to the content folder; with none, messages
    // start at WHERE.
    explicit JsonReader(std::string label) : label_(std::move(label)) {}

    const std::string& label() const { return label_; }
    const std::string& error() const { return error_; }
    bool fail(const std::string& where, const std::string& what);

    // The file's document (see readJsonFile), or none after failing.
    [[nodiscard]] std::optional<Json> parse(const std::filesystem::path& file);

    // `j` is an object and every key of it is one of `keys`.
    bool object(const Json& j, const std::string& where,
                std::initializer_list<std::string_view> keys);
    // `j` is an object with each of `keys` and no other.
    bool objectWithAll(const Json& j, const std::string& where,
                       std::initializer_list<std::string_view> keys);
    // The member, or null after failing when it is absent.
    const Json* required(const Json& obj, const char* key, const std::string& where);
    // The member when it is an array (null when absent).
    bool array(const Json& obj, const char* key, const std::string& where, const Json*& out);
    bool boolean(const Json& obj, const char* key, const std::string& where, bool& out);
    bool number(const Json& obj, const char* key, const std::string& where, float& out);
    bool number(const Json& obj, const char* key, const std::string& where, double& out);
    bool integer(const Json& obj, const char* key, const std::string& where, IntRange range,
                 int& out);
    bool text(const Json& obj, const char* key, const std::string& where, std::string& out);
    bool color(const Json& obj, const char* key, const std::string& where, Color& out);

    // Each member of the object `key` (none when it is absent): its name, value and path.
    bool members(const Json& obj, const char* key, const std::string& where,
                 const std::function<bool(const std::string& name, const Json& value,
                                          const std::string& at)>& read);

    // Values themselves, at `where`.
    bool number(const Json& j, const std::string& where, float& out);
    // Any finite number, in full (a recorded time that must compare exactly).
    bool number(const Json& j, const std::string& where, double& out);
    bool text(const Json& j, const std::string& where, std::string& out);
    bool vec3(const Json& j, const std::string& where, Vec3& out);
    // `minCount` to `maxCount` finite numbers.
    bool floats(const Json& j, const std::string& where, std::size_t minCount, std::size_t maxCount,
                float* out);
    bool color(const Json& j, const std::string& where, Color& out);
    // One of `names`: its index.
    bool named(const Json& j, const std::string& where, std::span<const std::string_view> names,
               std::size_t& out);

    // Message paths: "states[2]", "states[2].clip".
    static std::string member(const std::string& where, std::string_view key);
    static std::string item(const std::string& where, std::size_t index);

private:
    std::string label_;
    std::string error_;
};

}  // namespace platform
