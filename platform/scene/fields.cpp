#include "platform/scene/fields.h"

#include <cmath>
#include <limits>

#include "platform/scene/content.h"

namespace platform {

std::string IntRange::expected() const {
    return "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

std::optional<int> intIn(const Json& j, IntRange range) {
    if (!j.is_number_integer()) return std::nullopt;
    // Unsigned JSON numbers past the signed range would read as negative.
    if (j.is_number_unsigned() &&
        j.get<unsigned long long>() >
            static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        return std::nullopt;
    const auto v = j.get<long long>();
    if (!range.contains(v)) return std::nullopt;
    return static_cast<int>(v);
}

bool readIntIn(const Json& j, FieldReader& r, IntRange range, int* out) {
    const auto v = intIn(j, range);
    if (!v) return r.fail(range.expected());
    if (out) *out = *v;
    return true;
}

std::optional<float> finiteFloat(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
}

bool readNumber(const Json& j, FieldReader& r, float* out) {
    if (!j.is_number()) return r.fail("expected a number");
    const auto v = finiteFloat(j);
    if (!v) return r.fail("number out of range");
    if (out) *out = *v;
    return true;
}

bool readInt(const Json& j, FieldReader& r, int* out) {
    if (!j.is_number_integer()) return r.fail("expected a whole number");
    const auto v = intIn(j, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()});
    if (!v) return r.fail("whole number out of the 32-bit range");
    if (out) *out = *v;
    return true;
}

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

}  // namespace platform
