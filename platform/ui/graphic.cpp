/*
 * Binds the scene fields of pictures and labels and checks two of them as they are read: a sprite
 * name must be empty or a content path, and an alignment must be one of nine exact names.
 */
#include "platform/ui/graphic.h"

#include <array>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// A name's index is cast straight to TextAlign, so this order has to match the order of the
// enumerators.
constexpr std::array<const char*, 9> kAlignNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft",  "LowerCenter",  "LowerRight"};

struct AlignName {
    TextAlign value = TextAlign::MiddleCenter;
};

// No name is a plain white picture.
bool isPictureName(std::string_view name) {
    return name.empty() || isContentPath(name);
}

}  // namespace

template <>
struct FieldCodec<AlignName> {
    // Parses into a local first, so a bad name leaves `out` untouched; with a null `out` the value
    // is checked and then dropped.
    static bool read(const Json& j, FieldReader& r, AlignName* out) {
        TextAlign align{};
        if (!j.is_string() || !parseTextAlign(j.get<std::string>(), &align))
            return r.fail("expected a text alignment such as \"MiddleCenter\"");
        if (out) out->value = align;
        return true;
    }
};

bool parseTextAlign(const std::string& name, TextAlign* out) {
    for (std::size_t i = 0; i < kAlignNames.size(); ++i) {
        if (name == kAlignNames[i]) {
            *out = static_cast<TextAlign>(i);
            return true;
        }
    }
    return false;
}

void Image::describe(Fields<Image>& f) {
    describeGraphic(f);
    f.field("sprite", &Image::sprite, isPictureName,
            "expected a picture name inside the content folder, or \"\"");
}

void Text::describe(Fields<Text>& f) {
    describeGraphic(f);
    f.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .property<AlignName>("alignment", [](Text& t, AlignName a) { t.alignment = a.value; });
}

}  // namespace platform
