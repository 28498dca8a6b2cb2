/*
 * Reads JSON values into component fields and formats values and type names for the field
 * reference. The readers check the shape of the JSON, convert it, then store the result or return
 * false through FieldReader::fail(). Where the out pointer may be null, null means validate only:
 * the same checks run and the store is skipped. Layer, template and asset names are looked up in
 * r.content(), while object and component paths go to the reader itself. Codecs in the header
 * build on these functions, so a rule changed here applies to the fields of that type.
 */
#include "platform/scene/fields.h"

#include <cxxabi.h>

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/format.h"
#include "platform/core/json_reader.h"
#include "platform/scene/content.h"

namespace platform {

bool readIntIn(const Json& j, FieldReader& r, IntRange range, int* out) {
    const auto v = intIn(j, range);
    if (!v) return r.fail(range.expected());
    if (out) *out = *v;
    return true;
}

bool readNumber(const Json& j, FieldReader& r, float* out) {
    if (!j.is_number()) return r.fail("expected a number");
    const auto v = finiteFloat(j);
    if (!v) return r.fail("number out of range");
    if (out) *out = *v;
    return true;
}

// The JSON library parses 3.0 as a floating-point number, so it fails the first test although its
// value is whole.
bool readInt(const Json& j, FieldReader& r, int* out) {
    if (!j.is_number_integer()) return r.fail("expected a whole number");
    const auto v = intIn(j, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()});
    if (!v) return r.fail("whole number out of the 32-bit range");
    if (out) *out = *v;
    return true;
}

// Elements are stored as they are read, so a bad one leaves those before it already written. The
// target needs room for maxCount floats.
bool readFloats(const Json& j, FieldReader& r, std::size_t minCount, std::size_t maxCount,
                float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return r.fail(minCount == maxCount
                          ? "expected an array of " + std::to_string(minCount) + " numbers"
                          : "expected an array of " + std::to_string(minCount) + " to " +
                                std::to_string(maxCount) + " numbers");
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!readNumber(j[i], r, out ? out + i : nullptr)) return false;
    return true;
}

// A mask is a whole number (its bits) or a list of layer names.
bool readLayerMask(const Json& j, FieldReader& r, LayerMask* out) {
    if (j.is_number_integer()) {
        int value = 0;
        if (!readInt(j, r, &value)) return false;
        if (out) out->value = value;
        return true;
    }
    if (!j.is_array()) return r.fail("expected a list of layer names or a whole number");
    // Names on layers 0 and 5 give 1 | 32 = 33. An empty list gives 0, and a repeated name changes
    // nothing. The bits are unsigned because layer 31 lands on the sign bit of an int.
    std::uint32_t bits = 0;
    for (const auto& name : j) {
        if (!name.is_string()) return r.fail("expected a list of layer names");
        const int layer = r.content().layers().layerNamed(name.get<std::string>());
        if (layer < 0) return r.fail("unknown layer \"" + name.get<std::string>() + "\"");
        bits |= 1u << layer;
    }
    if (out) out->value = static_cast<int>(bits);
    return true;
}

bool readTemplate(const Json& j, FieldReader& r, std::shared_ptr<const Template>* out) {
    if (j.is_null()) {
        if (out) out->reset();
        return true;
    }
    if (!j.is_string()) return r.fail("expected a template name or null");
    std::string why;
    auto found = r.content().findTemplate(j.get<std::string>(), why);
    if (!found) return r.fail(why);
    if (out) *out = std::move(found);
    return true;
}

// Here out is a reference, not an optional pointer, so the asset is looked up when validating too.
// The typed codec casts the untyped pointer back to its own asset type, so type and load must
// describe that same type.
bool readAsset(const Json& j, FieldReader& r, std::type_index type, const char* folder,
               const char* extension,
               const std::function<std::shared_ptr<const void>(const std::filesystem::path&,
                                                               std::string&)>& load,
               std::shared_ptr<const void>& out) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) return r.fail("expected an asset name or null");
    std::string why;
    out = r.content().findAsset(type, j.get<std::string>(), folder, extension, load, why);
    return out ? true : r.fail(why);
}

bool readString(const Json& j, FieldReader& r, std::string* out) {
    if (!j.is_string()) return r.fail("expected a string");
    if (out) *out = j.get<std::string>();
    return true;
}

bool readCheckedString(const Json& j, FieldReader& r, bool (*valid)(std::string_view),
                       const char* expected, std::string* out) {
    // The type test comes first because get<std::string>() throws on a value that isn't a string.
    if (!j.is_string() || !valid(j.get<std::string>())) return r.fail(expected);
    if (out) *out = j.get<std::string>();
    return true;
}

bool FieldCodec<bool>::read(const Json& j, FieldReader& r, bool* out) {
    if (!j.is_boolean()) return r.fail("expected true or false");
    if (out) *out = j.get<bool>();
    return true;
}

bool FieldCodec<Color>::read(const Json& j, FieldReader& r, Color* out) {
    // Reading into a local keeps the caller's colour unchanged when a later element is bad.
    Color c;
    if (!readFloats(j, r, 3, 4, &c.r)) return false;
    // Three numbers leave alpha unread, so [1, 0, 0] becomes red with alpha 1.
    if (j.size() == 3) c.a = 1;
    if (out) *out = c;
    return true;
}

bool FieldCodec<Quat>::read(const Json& j, FieldReader& r, Quat* out) {
    Vec3 e;
    if (!readFloats(j, r, 3, 3, &e.x)) return false;
    if (out) *out = Quat::euler(e);
    return true;
}

bool readObjectPath(const Json& j, FieldReader& r, Object** out) {
    if (j.is_null()) {
        if (out) *out = nullptr;
        return true;
    }
    if (!j.is_string()) return r.fail("expected an object path or null");
    return r.findObject(j.get<std::string>(), out);
}

bool readComponentPath(const Json& j, FieldReader& r,
                       const std::function<Component*(Component*)>& match, Component** out) {
    if (j.is_null()) {
        if (out) *out = nullptr;
        return true;
    }
    if (!j.is_string()) return r.fail("expected an object path or null");
    return r.findComponent(j.get<std::string>(), match, out);
}

// The resize callback runs before the first item, since item readers may point into the storage it
// sizes. It is called during validation as well, and the callback decides whether to allocate
// then.
bool readItems(const Json& j, FieldReader& r, const std::function<void(std::size_t)>& resize,
               const std::function<bool(const Json&, std::size_t)>& item) {
    if (!j.is_array()) return r.fail("expected an array");
    resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!item(j[i], i)) {
            // This has to be a copy, because clearError() empties the string that error() refers
            // to. The clearing is needed too: fail() keeps the first message and would drop the
            // prefixed one. Nested arrays build up a trail, such as "item 2: item 0: expected a
            // number".
            const std::string inner = r.error();
            r.clearError();
            return r.fail("item " + std::to_string(i) + ": " + inner);
        }
    }
    return true;
}

// Unlike most readers here, this one needs a non-null out. If a name is listed twice, the first
// index wins.
bool readNameIndex(const Json& j, FieldReader& r, std::span<const std::string_view> names,
                   std::size_t* out) {
    if (j.is_string())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (j.get<std::string>() == names[i]) {
                *out = i;
                return true;
            }
    return r.fail(expectedOneOf(names));
}

std::string showNumber(float value) {
    return toString(value);
}

std::string showNumbers(const float* values, std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) text += (i ? ", " : "") + showNumber(values[i]);
    return text + "]";
}

std::string showString(std::string_view text) {
    // The JSON library adds the quotes and escapes, so a quote inside the text comes out as \". By
    // default dump() throws on text that isn't valid UTF-8.
    return Json(std::string(text)).dump();
}

std::string withArticle(const std::string& noun) {
    const bool vowel =
        !noun.empty() && std::string_view("AEIOUaeiou").find(noun[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + noun;
}

std::string className(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free(), which accepts
    // null as well. If demangling fails, the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // For "platform::Collider" the last "::" is at 8, so the name starts at 10 and "Collider"
    // remains.
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace platform
