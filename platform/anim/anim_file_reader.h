#pragma once

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

// Reads one animation file (a controller or a clip). The first failure is kept as one message,
// "FILE: WHERE: WHAT" (for example "anim/Hero.json: transitions[2].to: no state \"thrw\""), and
// nothing throws. Readers of optional members leave `out` as it is when the member is absent.
class AnimFileReader {
public:
    using Json = nlohmann::json;

    // `label` names the file in messages, relative to the content folder.
    explicit AnimFileReader(std::string label) : label_(std::move(label)) {}

    const std::string& label() const { return label_; }
    const std::string& error() const { return error_; }
    bool fail(const std::string& where, const std::string& what);

    std::optional<Json> parse(const std::filesystem::path& file);

    // `j` is an object and every key of it is one of `keys`.
    bool object(const Json& j, const std::string& where,
                std::initializer_list<std::string_view> keys);
    // The member, or null after failing when it is absent.
    const Json* required(const Json& obj, const char* key, const std::string& where);
    // The member when it is an array (null when absent).
    bool array(const Json& obj, const char* key, const std::string& where, const Json*& out);
    bool boolean(const Json& obj, const char* key, const std::string& where, bool& out);
    bool number(const Json& obj, const char* key, const std::string& where, float& out);
    bool text(const Json& obj, const char* key, const std::string& where, std::string& out);
    bool vec3(const Json& j, const std::string& where, Vec3& out);

    // Message paths: "states[2]", "states[2].clip".
    static std::string member(const std::string& where, std::string_view key);
    static std::string item(const std::string& where, std::size_t index);

private:
    std::string label_;
    std::string error_;
};

}  // namespace platform
