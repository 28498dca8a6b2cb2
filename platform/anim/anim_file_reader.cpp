/*
 * Checks parsed JSON piece by piece and turns the first problem into one message that says where
 * it is. parse loads the file, and the caller then walks the result with the other readers,
 * passing along the path that member and item build. A reader that finds a wrong shape goes
 * through fail and returns false or null, so a caller can stop at once and take the text from
 * error().
 */
#include "platform/anim/anim_file_reader.h"

#include <algorithm>

#include "platform/core/json_text.h"

namespace platform {

// The result is false in every case, so a bool reader can report and give up in one return
// statement.
bool AnimFileReader::fail(const std::string& where, const std::string& what) {
    if (error_.empty()) error_ = label_ + ": " + (where.empty() ? "" : where + ": ") + what;
    return false;
}

std::optional<AnimFileReader::Json> AnimFileReader::parse(const std::filesystem::path& file) {
    std::string error;
    auto json = readJsonFile(file, error);
    if (!json) fail("", error);
    return json;
}

// Only stray keys are caught here, which turns a misspelt optional member into an error instead of
// a silent default; a missing member passes and has to be asked for with required.
bool AnimFileReader::object(const Json& j, const std::string& where,
                            std::initializer_list<std::string_view> keys) {
    if (!j.is_object()) return fail(where, "expected an object");
    for (const auto& [key, value] : j.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            return fail(where, "unknown key \"" + key + "\"");
    return true;
}

const AnimFileReader::Json* AnimFileReader::required(const Json& obj, const char* key,
                                                     const std::string& where) {
    const auto it = obj.find(key);
    if (it != obj.end()) return &*it;
    fail(where, std::string("missing \"") + key + "\"");
    return nullptr;
}

// A true result with a null out means the member is absent, so test the pointer before looping.
bool AnimFileReader::array(const Json& obj, const char* key, const std::string& where,
                           const Json*& out) {
    out = nullptr;
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_array()) return fail(member(where, key), "expected an array");
    out = &*it;
    return true;
}

bool AnimFileReader::boolean(const Json& obj, const char* key, const std::string& where,
                             bool& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return fail(member(where, key), "expected true or false");
    out = it->get<bool>();
    return true;
}

bool AnimFileReader::number(const Json& obj, const char* key, const std::string& where,
                            float& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) return fail(member(where, key), "expected a number");
    out = it->get<float>();
    return true;
}

bool AnimFileReader::text(const Json& obj, const char* key, const std::string& where,
                          std::string& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return fail(member(where, key), "expected a string");
    out = it->get<std::string>();
    return true;
}

// out is assigned only after the size and the three elements have passed, so a failure leaves it
// untouched.
bool AnimFileReader::vec3(const Json& j, const std::string& where, Vec3& out) {
    if (!j.is_array() || j.size() != 3 ||
        !std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_number(); }))
        return fail(where, "expected [x, y, z]");
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

std::string AnimFileReader::member(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

std::string AnimFileReader::item(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

}  // namespace platform
