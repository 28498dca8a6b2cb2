#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/format.h"
#include "platform/core/json_fwd.h"
#include "platform/core/math.h"
#include "platform/scene/assets.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

class Content;
class Template;

// A set of layers: the bit of each layer in it is set.
struct LayerMask {
    int value = 0;
    bool contains(int layer) const { return maskHasLayer(value, layer); }
    static LayerMask all() { return {-1}; }
};

// Reads field values from scene data. The same reader validates a document before anything is
// built (no objects yet: the target pointer is null) and applies it to the built objects.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual Content& content() = 0;
    // Finds the object at `path` (see docs/scene-format.md). When building, `out` receives it.
    virtual bool findObject(std::string_view path, Object** out) = 0;
    // Finds a component on the object at `path` for which `match` returns non-null.
    virtual bool findComponent(std::string_view path,
                               const std::function<Component*(Component*)>& match,
                               Component** out) = 0;
    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    const std::string& error() const { return error_; }
    void clearError() { error_.clear(); }

private:
    std::string error_;
};

// How one type of field value is read: `out` is null when only validating. A codec may also give
// `type()`, what scene data writes (for the field reference), and `show(value)`, a value as
// scene data would write it.
template <class T, class Enable = void>
struct FieldCodec;

[[nodiscard]] bool readNumber(const Json& j, FieldReader& r, float* out);
[[nodiscard]] bool readInt(const Json& j, FieldReader& r, int* out);
[[nodiscard]] bool readIntIn(const Json& j, FieldReader& r, IntRange range, int* out);
[[nodiscard]] bool readString(const Json& j, FieldReader& r, std::string* out);
[[nodiscard]] bool readLayerMask(const Json& j, FieldReader& r, LayerMask* out);
[[nodiscard]] bool readTemplate(const Json& j, FieldReader& r,
                                std::shared_ptr<const Template>* out);
[[nodiscard]] bool readFloats(const Json& j, FieldReader& r, std::size_t minCount,
                              std::size_t maxCount, float* out);
[[nodiscard]] bool readAsset(
    const Json& j, FieldReader& r, std::type_index type, const char* folder, const char* extension,
    const std::function<std::shared_ptr<const void>(const std::filesystem::path&, std::string&)>&
        load,
    std::shared_ptr<const void>& out);
// A text field whose value must pass `valid`; `expected` says what it must be.
[[nodiscard]] bool readCheckedString(const Json& j, FieldReader& r, bool (*valid)(std::string_view),
                                     const char* expected, std::string* out);
// A path to an object (null for none); `out` receives the object when building.
[[nodiscard]] bool readObjectPath(const Json& j, FieldReader& r, Object** out);
// A path to the object of a component that `match` accepts (null for none).
[[nodiscard]] bool readComponentPath(const Json& j, FieldReader& r,
                                     const std::function<Component*(Component*)>& match,
                                     Component** out);
// An array: `resize` learns its length when building, then `item` reads each element; an
// item's error is prefixed with its index.
[[nodiscard]] bool readItems(const Json& j, FieldReader& r,
                             const std::function<void(std::size_t)>& resize,
                             const std::function<bool(const Json&, std::size_t)>& item);
// The index of the name `j` holds in `names`; anything else fails with the list of names:
// expected "a", "b" or "c".
[[nodiscard]] bool readNameIndex(const Json& j, FieldReader& r,
                                 std::span<const std::string_view> names, std::size_t* out);

// How values look in the field reference: numbers as scene data writes them, text quoted.
std::string showNumber(float value);
std::string showNumbers(const float* values, std::size_t count);
std::string showString(std::string_view text);
// A class's name as the reference prints it, without its namespace.
std::string className(std::type_index type);
// "a Collider", "an AudioSource".
std::string withArticle(const std::string& noun);

// Reads a value named in scene data from a table of names, such as {"sphere", Shape::Sphere}.
template <class E, std::size_t N>
[[nodiscard]] bool readNamed(const Json& j, FieldReader& r,
                             const std::array<std::pair<std::string_view, E>, N>& names, E* out) {
    std::array<std::string_view, N> keys;
    for (std::size_t i = 0; i < N; ++i) keys[i] = names[i].first;
    std::size_t index = 0;
    if (!readNameIndex(j, r, keys, &index)) return false;
    if (out) *out = names[index].second;
    return true;
}

template <>
struct FieldCodec<bool> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, bool* out);
    static std::string type() { return "true or false"; }
    static std::string show(bool v) { return v ? "true" : "false"; }
};
template <>
struct FieldCodec<int> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, int* out) {
        return readInt(j, r, out);
    }
    static std::string type() { return "whole number"; }
    static std::string show(int v) { return std::to_string(v); }
};
template <>
struct FieldCodec<float> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, float* out) {
        return readNumber(j, r, out);
    }
    static std::string type() { return "number"; }
    static std::string show(float v) { return showNumber(v); }
};
template <>
struct FieldCodec<std::string> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, std::string* out) {
        return readString(j, r, out);
    }
    static std::string type() { return "text"; }
    static std::string show(const std::string& v) { return showString(v); }
};
// Vectors are arrays of their components, which lie contiguously from x.
template <class V, std::size_t N>
struct FloatArrayCodec {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, V* out) {
        return readFloats(j, r, N, N, out ? &out->x : nullptr);
    }
    static std::string type() { return N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]"; }
    static std::string show(const V& v) { return showNumbers(&v.x, N); }
};
template <>
struct FieldCodec<Vec2> : FloatArrayCodec<Vec2, 2> {};
template <>
struct FieldCodec<Vec3> : FloatArrayCodec<Vec3, 3> {};
template <>
struct FieldCodec<Vec4> : FloatArrayCodec<Vec4, 4> {};
template <>
struct FieldCodec<Color> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, Color* out);
    static std::string type() { return "colour [r, g, b] or [r, g, b, a]"; }
    static std::string show(const Color& c) { return showNumbers(&c.r, 4); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, Quat* out);
    static std::string type() { return "Euler angles [x, y, z] in degrees"; }
};
template <>
struct FieldCodec<LayerMask> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, LayerMask* out) {
        return readLayerMask(j, r, out);
    }
    static std::string type() { return "layer names, or a whole number of layer bits"; }
    static std::string show(LayerMask m) { return std::to_string(m.value); }
};
template <>
struct FieldCodec<std::shared_ptr<const Template>> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r,
                                   std::shared_ptr<const Template>* out) {
        return readTemplate(j, r, out);
    }
    static std::string type() { return "template name or null"; }
    static std::string show(const std::shared_ptr<const Template>&) { return "null"; }
};
// Assets are named by file name; see assets.h.
template <Asset T>
struct FieldCodec<std::shared_ptr<const T>> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, std::shared_ptr<const T>* out) {
        std::shared_ptr<const void> found;
        auto load = [](const std::filesystem::path& file, std::string& why) {
            return std::shared_ptr<const void>(AssetTraits<T>::load(file, why));
        };
        if (!readAsset(j, r, typeid(T), AssetTraits<T>::folder, AssetTraits<T>::extension, load,
                       found))
            return false;
        if (out) *out = std::static_pointer_cast<const T>(found);
        return true;
    }
    static std::string type() {
        return className(typeid(T)) + " name (content/" + AssetTraits<T>::folder + "/NAME" +
               AssetTraits<T>::extension + ") or null";
    }
    static std::string show(const std::shared_ptr<const T>&) { return "null"; }
};

template <>
struct FieldCodec<Ref<Object>> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, Ref<Object>* out) {
        Object* found = nullptr;
        if (!readObjectPath(j, r, out ? &found : nullptr)) return false;
        if (out) *out = Ref<Object>(found);
        return true;
    }
    static std::string type() { return "object path or null"; }
    static std::string show(const Ref<Object>&) { return "null"; }
};
// A reference to a component: the path of its object; the first component of the type wins.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, Ref<T>* out) {
        Component* found = nullptr;
        auto match = [](Component* c) -> Component* { return dynamic_cast<T*>(c); };
        if (!readComponentPath(j, r, match, out ? &found : nullptr)) return false;
        if (out) *out = Ref<T>(dynamic_cast<T*>(found));
        return true;
    }
    static std::string type() {
        return "path of an object with " + withArticle(className(typeid(T))) + ", or null";
    }
    static std::string show(const Ref<T>&) { return "null"; }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, std::vector<T>* out) {
        std::vector<T> values;
        if (!readItems(
                j, r, [&](std::size_t n) { values.resize(out ? n : 0); },
                [&](const Json& item, std::size_t i) {
                    return FieldCodec<T>::read(item, r, out ? &values[i] : nullptr);
                }))
            return false;
        if (out) *out = std::move(values);
        return true;
    }
    static std::string type() {
        if constexpr (requires { FieldCodec<T>::type(); })
            return "array of: " + FieldCodec<T>::type();
        else
            return "array";
    }
    static std::string show(const std::vector<T>& values) {
        if constexpr (requires(const T& v) { FieldCodec<T>::show(v); }) {
            std::string text = "[";
            for (const auto& v : values)
                text += (text.size() > 1 ? ", " : "") + FieldCodec<T>::show(v);
            return text + "]";
        } else {
            return values.empty() ? "[]" : "";
        }
    }
};

// One field of a component type: its name as the code spells it, and how to read it. `type`,
// `meaning` and `show` (the value a component has as built, as scene data writes it) make the
// field reference; each is empty where the field's codec or description gives none.
struct FieldInfo {
    std::string name;
    std::function<bool(const Json&, FieldReader&, Component*)> read;
    std::string type;
    std::string meaning;
    std::function<std::string(const Component&)> show;
};

template <class V>
std::string fieldTypeOf() {
    if constexpr (requires { FieldCodec<V>::type(); })
        return FieldCodec<V>::type();
    else
        return "";
}

// Collects the fields that a component class declares in its static describe(Fields<C>&).
template <class C>
class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}

    template <class V, class Owner>
    Fields& field(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        FieldInfo& info = add(std::move(name), fieldTypeOf<V>(),
                              [member](const Json& j, FieldReader& r, Component* c) {
                                  V* target = c ? &(static_cast<C*>(c)->*member) : nullptr;
                                  return FieldCodec<V>::read(j, r, target);
                              });
        if constexpr (requires(const V& v) { FieldCodec<V>::show(v); })
            info.show = [member](const Component& c) {
                return FieldCodec<V>::show(static_cast<const C&>(c).*member);
            };
        return *this;
    }
    // A whole-number field that must lie in `range` (see docs/scene-format.md for each one).
    template <class Owner>
    Fields& field(std::string name, int Owner::*member, IntRange range) {
        static_assert(std::is_base_of_v<Owner, C>);
        FieldInfo& info = add(
            std::move(name),
            "whole number from " + std::to_string(range.low) + " to " + std::to_string(range.high),
            [member, range](const Json& j, FieldReader& r, Component* c) {
                return readIntIn(j, r, range, c ? &(static_cast<C*>(c)->*member) : nullptr);
            });
        info.show = [member](const Component& c) {
            return std::to_string(static_cast<const C&>(c).*member);
        };
        return *this;
    }
    // A text field whose value must pass `valid`; `expected` says what it must be.
    template <class Owner>
    Fields& field(std::string name, std::string Owner::*member, bool (*valid)(std::string_view),
                  const char* expected) {
        static_assert(std::is_base_of_v<Owner, C>);
        FieldInfo& info =
            add(std::move(name), "text",
                [member, valid, expected](const Json& j, FieldReader& r, Component* c) {
                    return readCheckedString(j, r, valid, expected,
                                             c ? &(static_cast<C*>(c)->*member) : nullptr);
                });
        info.show = [member](const Component& c) {
            return showString(static_cast<const C&>(c).*member);
        };
        return *this;
    }
    // A field with its own setter, for values that need work when set.
    template <class V>
    Fields& property(std::string name, std::function<void(C&, V)> set) {
        add(std::move(name), fieldTypeOf<V>(), [set](const Json& j, FieldReader& r, Component* c) {
            V value{};
            if (!FieldCodec<V>::read(j, r, c ? &value : nullptr)) return false;
            if (c) set(*static_cast<C*>(c), std::move(value));
            return true;
        });
        return *this;
    }
    // What the field declared last means, in one line, for the field reference.
    Fields& means(std::string meaning) {
        out_.back().meaning = std::move(meaning);
        return *this;
    }

private:
    FieldInfo& add(std::string name, std::string type,
                   std::function<bool(const Json&, FieldReader&, Component*)> read) {
        out_.push_back({std::move(name), std::move(read), std::move(type), {}, {}});
        return out_.back();
    }

    std::vector<FieldInfo>& out_;
};

}  // namespace platform
