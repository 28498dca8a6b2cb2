/*
 * Turns values of a parsed JSON document into checked C++ values. The free functions judge a
 * single value and report nothing; the JsonReader methods build on them and add the wording and
 * the field's path. Where number, text and color take an object and a key, they look the member
 * up, count absence as success and pass a present value to the overload that takes the value
 * itself. Since fail() returns false, a check can report and leave in one statement, and callers
 * can chain reads with && and stop at the first problem.
 */
#include "platform/core/json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/json_text.h"

namespace platform {

// The stored type decides, not the value: 3.0 is held as a floating-point number and gives none,
// although it is whole.
std::optional<int> intIn(const nlohmann::json& j, IntRange range) {
    if (!j.is_number_integer()) return std::nullopt;
    // Unsigned JSON numbers past the signed range would read as negative.
    if (j.is_number_unsigned() &&
        j.get<unsigned long long>() >
            static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        return std::nullopt;
    const auto v = j.get<long long>();
    // Tested before the value is narrowed, as a cast to a 32-bit int would turn 4294967297 into 1.
    if (!range.contains(v)) return std::nullopt;
    return static_cast<int>(v);
}

// The limit is checked on the double, because 1e39 is finite there but beyond float's largest
// (about 3.4e38), and casting it would be undefined. Digits a float can't hold are rounded away
// without failing: 16777217 becomes 16777216.
std::optional<float> finiteFloat(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
}

bool readVec3(const nlohmann::json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    Vec3 v;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto f = finiteFloat(j[i]);
        if (!f) return false;
        v[static_cast<int>(i)] = *f;
    }
    // Written only after all three numbers passed, so a refused array leaves `out` untouched.
    out = v;
    return true;
}

// The test for the first name comes before the one for the last, so a lone name gets no " or ". An
// empty list leaves just "expected ".
std::string expectedOneOf(std::span<const std::string_view> names) {
    std::string expected = "expected ";
    for (std::size_t i = 0; i < names.size(); ++i)
        expected += (i == 0                  ? ""
                     : i + 1 == names.size() ? " or "
                                             : ", ") +
                    ("\"" + std::string(names[i]) + "\"");
    return expected;
}

// Later failures don't replace the message, so the innermost one survives while callers return.
// Label "a.json", where "states[2]" and what "missing" give "a.json: states[2]: missing"; an empty
// label or path drops out with its colon.
bool JsonReader::fail(const std::string& where, const std::string& what) {
    if (error_.empty())
        error_ = (label_.empty() ? "" : label_ + ": ") + (where.empty() ? "" : where + ": ") + what;
    return false;
}

// The path stays empty because the error text already holds a line and column or the file's name.
std::optional<JsonReader::Json> JsonReader::parse(const std::filesystem::path& file) {
    std::string error;
    auto json = readJsonFile(file, error);
    if (!json) fail("", error);
    return json;
}

// Refusing unknown keys reports a misspelt optional member that would otherwise pass as absent.
// Keys that are missing are accepted here.
bool JsonReader::object(const Json& j, const std::string& where,
                        std::initializer_list<std::string_view> keys) {
    if (!j.is_object()) return fail(where, "expected an object");
    for (const auto& [key, value] : j.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            return fail(member(where, key), "unknown key");
    return true;
}

// object() runs first, so a misspelt key is reported as unknown under its own name before the
// right one is reported as missing.
bool JsonReader::objectWithAll(const Json& j, const std::string& where,
                               std::initializer_list<std::string_view> keys) {
    if (!object(j, where, keys)) return false;
    for (const std::string_view key : keys)
        if (!j.contains(key)) return fail(member(where, key), "missing");
    return true;
}

// The pointer refers into `obj` and holds only while that document lives unchanged. The member's
// type is left for the caller to check.
const JsonReader::Json* JsonReader::required(const Json& obj, const char* key,
                                             const std::string& where) {
    const auto it = obj.find(key);
    if (it != obj.end()) return &*it;
    fail(member(where, key), "missing");
    return nullptr;
}

// Unlike the scalar readers, this one resets `out` at once, so it is null after a failure as well
// as for an absent member; the result tells the two apart.
bool JsonReader::array(const Json& obj, const char* key, const std::string& where,
                       const Json*& out) {
    out = nullptr;
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_array()) return fail(member(where, key), "expected an array");
    out = &*it;
    return true;
}

// The first false from `read` ends the walk. No message is added for it, so `read` has to call
// fail() itself.
bool JsonReader::members(const Json& obj, const char* key, const std::string& where,
                         const std::function<bool(const std::string& name, const Json& value,
                                                  const std::string& at)>& read) {
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    const std::string at = member(where, key);
    if (!it->is_object()) return fail(at, "expected an object");
    for (const auto& [name, value] : it->items())
        if (!read(name, value, member(at, name))) return false;
    return true;
}

// Only JSON true and false pass; 0, 1 and "true" are refused.
bool JsonReader::boolean(const Json& obj, const char* key, const std::string& where, bool& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return fail(member(where, key), "expected true or false");
    out = it->get<bool>();
    return true;
}

bool JsonReader::number(const Json& obj, const char* key, const std::string& where, float& out) {
    const auto it = obj.find(key);
    return it == obj.end() || number(*it, member(where, key), out);
}

bool JsonReader::number(const Json& obj, const char* key, const std::string& where, double& out) {
    const auto it = obj.find(key);
    return it == obj.end() || number(*it, member(where, key), out);
}

// A fraction, a value of another type and a number outside the range all give the same message,
// the one from the range.
bool JsonReader::integer(const Json& obj, const char* key, const std::string& where, IntRange range,
                         int& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    const auto value = intIn(*it, range);
    if (!value) return fail(member(where, key), range.expected());
    out = *value;
    return true;
}

bool JsonReader::text(const Json& obj, const char* key, const std::string& where,
                      std::string& out) {
    const auto it = obj.find(key);
    return it == obj.end() || text(*it, member(where, key), out);
}

bool JsonReader::color(const Json& obj, const char* key, const std::string& where, Color& out) {
    const auto it = obj.find(key);
    return it == obj.end() || color(*it, member(where, key), out);
}

// The type is tested apart from the size so that "12" and 1e39 get different messages.
bool JsonReader::number(const Json& j, const std::string& where, float& out) {
    if (!j.is_number()) return fail(where, "expected a number");
    const auto value = finiteFloat(j);
    if (!value) return fail(where, "number out of range");
    out = *value;
    return true;
}

bool JsonReader::number(const Json& j, const std::string& where, double& out) {
    if (!j.is_number()) return fail(where, "expected a number");
    const double value = j.get<double>();
    if (!std::isfinite(value)) return fail(where, "number out of range");
    out = value;
    return true;
}

bool JsonReader::text(const Json& j, const std::string& where, std::string& out) {
    if (!j.is_string()) return fail(where, "expected a string");
    out = j.get<std::string>();
    return true;
}

bool JsonReader::vec3(const Json& j, const std::string& where, Vec3& out) {
    return readVec3(j, out) || fail(where, "expected [x, y, z]");
}

// `out` needs room for `maxCount` floats. The number actually written is not returned, so a caller
// with differing limits must take it from the array's size.
bool JsonReader::floats(const Json& j, const std::string& where, std::size_t minCount,
                        std::size_t maxCount, float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount ||
        !std::all_of(j.begin(), j.end(), [](const Json& v) { return finiteFloat(v).has_value(); }))
        return fail(where, minCount == maxCount
                               ? "expected " + std::to_string(minCount) + " numbers"
                               : "expected " + std::to_string(minCount) + " to " +
                                     std::to_string(maxCount) + " numbers");
    // Starts once every element has passed, so a failure writes nothing.
    for (std::size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
    return true;
}

bool JsonReader::color(const Json& j, const std::string& where, Color& out) {
    Color c;
    if (!j.is_array() || j.size() < 3 || j.size() > 4 ||
        !std::all_of(j.begin(), j.end(), [](const Json& v) { return finiteFloat(v).has_value(); }))
        return fail(where, "expected [r, g, b] or [r, g, b, a]");
    // Indexing from r relies on Color holding r, g, b and a as consecutive floats in that order.
    for (std::size_t i = 0; i < j.size(); ++i) (&c.r)[i] = j[i].get<float>();
    // Three components mean an opaque colour.
    if (j.size() == 3) c.a = 1;
    out = c;
    return true;
}

// The match is exact, case included, and a name listed twice gives its first index. A value that
// isn't a string gets the same message as an unknown name.
bool JsonReader::named(const Json& j, const std::string& where,
                       std::span<const std::string_view> names, std::size_t& out) {
    if (j.is_string())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (j.get<std::string>() == names[i]) {
                out = i;
                return true;
            }
    return fail(where, expectedOneOf(names));
}

// At the document's root `where` is empty, and the key stands alone without a leading dot.
std::string JsonReader::member(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

std::string JsonReader::item(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

}  // namespace platform
