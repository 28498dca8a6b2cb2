#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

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

// How one type of field value is read: `out` is null when only validating.
template <class T, class Enable = void>
struct FieldCodec;

using Json = nlohmann::json;

// The range of a whole number that sizes an allocation or runs a loop or sum; scene data outside
// it is refused.
struct IntRange {
    int low = 0;
    int high = 0;
    bool contains(long long v) const { return v >= low && v <= high; }
    std::string expected() const;  // "expected a whole number from LOW to HIGH"
};
// The number when `j` is a whole number in `range`.
std::optional<int> intIn(const Json& j, IntRange range);
// The number when `j` is a number that a float holds (finite, at most float's largest).
std::optional<float> finiteFloat(const Json& j);

bool readNumber(const Json& j, FieldReader& r, float* out);
bool readInt(const Json& j, FieldReader& r, int* out);
bool readIntIn(const Json& j, FieldReader& r, IntRange range, int* out);
bool readLayerMask(const Json& j, FieldReader& r, LayerMask* out);
bool readTemplate(const Json& j, FieldReader& r, std::shared_ptr<const Template>* out);
bool readFloats(const Json& j, FieldReader& r, std::size_t minCount, std::size_t maxCount,
                float* out);
bool readAsset(const Json& j, FieldReader& r, std::type_index type, const char* folder,
               const char* extension,
               const std::function<std::shared_ptr<const void>(const std::filesystem::path&,
                                                               std::string&)>& load,
               std::shared_ptr<const void>& out);

// Reads a value named in scene data from a table of names, such as {"sphere", Shape::Sphere}.
// Anything else fails with the list of names: expected "a", "b" or "c".
template <class E, std::size_t N>
bool readNamed(const Json& j, FieldReader& r,
               const std::array<std::pair<std::string_view, E>, N>& names, E* out) {
    if (j.is_string())
        for (const auto& [name, value] : names)
            if (j.get<std::string>() == name) {
                if (out) *out = value;
                return true;
            }
    std::string expected = "expected ";
    for (std::size_t i = 0; i < N; ++i)
        expected += (i == 0       ? ""
                     : i + 1 == N ? " or "
                                  : ", ") +
                    ("\"" + std::string(names[i].first) + "\"");
    return r.fail(expected);
}

template <>
struct FieldCodec<bool> {
    static bool read(const Json& j, FieldReader& r, bool* out) {
        if (!j.is_boolean()) return r.fail("expected true or false");
        if (out) *out = j.get<bool>();
        return true;
    }
};
template <>
struct FieldCodec<int> {
    static bool read(const Json& j, FieldReader& r, int* out) { return readInt(j, r, out); }
};
template <>
struct FieldCodec<float> {
    static bool read(const Json& j, FieldReader& r, float* out) { return readNumber(j, r, out); }
};
template <>
struct FieldCodec<std::string> {
    static bool read(const Json& j, FieldReader& r, std::string* out) {
        if (!j.is_string()) return r.fail("expected a string");
        if (out) *out = j.get<std::string>();
        return true;
    }
};
// Vectors are arrays of their components, which lie contiguously from x.
template <class V, std::size_t N>
struct FloatArrayCodec {
    static bool read(const Json& j, FieldReader& r, V* out) {
        return readFloats(j, r, N, N, out ? &out->x : nullptr);
    }
};
template <>
struct FieldCodec<Vec2> : FloatArrayCodec<Vec2, 2> {};
template <>
struct FieldCodec<Vec3> : FloatArrayCodec<Vec3, 3> {};
template <>
struct FieldCodec<Vec4> : FloatArrayCodec<Vec4, 4> {};
template <>
struct FieldCodec<Color> {
    static bool read(const Json& j, FieldReader& r, Color* out) {
        Color c;
        if (!readFloats(j, r, 3, 4, &c.r)) return false;
        if (j.size() == 3) c.a = 1;
        if (out) *out = c;
        return true;
    }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static bool read(const Json& j, FieldReader& r, Quat* out) {
        Vec3 e;
        if (!readFloats(j, r, 3, 3, &e.x)) return false;
        if (out) *out = Quat::euler(e);
        return true;
    }
};
template <>
struct FieldCodec<LayerMask> {
    static bool read(const Json& j, FieldReader& r, LayerMask* out) {
        return readLayerMask(j, r, out);
    }
};
template <>
struct FieldCodec<std::shared_ptr<const Template>> {
    static bool read(const Json& j, FieldReader& r, std::shared_ptr<const Template>* out) {
        return readTemplate(j, r, out);
    }
};
// Assets are named by file name; see assets.h.
template <Asset T>
struct FieldCodec<std::shared_ptr<const T>> {
    static bool read(const Json& j, FieldReader& r, std::shared_ptr<const T>* out) {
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
};

template <>
struct FieldCodec<Ref<Object>> {
    static bool read(const Json& j, FieldReader& r, Ref<Object>* out) {
        if (j.is_null()) {
            if (out) out->reset();
            return true;
        }
        if (!j.is_string()) return r.fail("expected an object path or null");
        Object* found = nullptr;
        if (!r.findObject(j.get<std::string>(), out ? &found : nullptr)) return false;
        if (out) *out = Ref<Object>(found);
        return true;
    }
};
// A reference to a component: the path of its object; the first component of the type wins.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool read(const Json& j, FieldReader& r, Ref<T>* out) {
        if (j.is_null()) {
            if (out) out->reset();
            return true;
        }
        if (!j.is_string()) return r.fail("expected an object path or null");
        Component* found = nullptr;
        auto match = [](Component* c) -> Component* { return dynamic_cast<T*>(c); };
        if (!r.findComponent(j.get<std::string>(), match, out ? &found : nullptr)) return false;
        if (out) *out = Ref<T>(dynamic_cast<T*>(found));
        return true;
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static bool read(const Json& j, FieldReader& r, std::vector<T>* out) {
        if (!j.is_array()) return r.fail("expected an array");
        std::vector<T> values(out ? j.size() : 0);
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::read(j[i], r, out ? &values[i] : nullptr)) {
                const std::string inner = r.error();
                r.clearError();
                return r.fail("item " + std::to_string(i) + ": " + inner);
            }
        }
        if (out) *out = std::move(values);
        return true;
    }
};

// One field of a component type: its name as the code spells it, and how to read it.
struct FieldInfo {
    std::string name;
    std::function<bool(const Json&, FieldReader&, Component*)> read;
};

// Collects the fields that a component class declares in its static describe(Fields<C>&).
template <class C>
class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}

    template <class V, class Owner>
    Fields& field(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        out_.push_back({std::move(name), [member](const Json& j, FieldReader& r, Component* c) {
                            V* target = c ? &(static_cast<C*>(c)->*member) : nullptr;
                            return FieldCodec<V>::read(j, r, target);
                        }});
        return *this;
    }
    // A whole-number field that must lie in `range` (see docs/scene-format.md for each one).
    template <class Owner>
    Fields& field(std::string name, int Owner::*member, IntRange range) {
        static_assert(std::is_base_of_v<Owner, C>);
        out_.push_back(
            {std::move(name), [member, range](const Json& j, FieldReader& r, Component* c) {
                 return readIntIn(j, r, range, c ? &(static_cast<C*>(c)->*member) : nullptr);
             }});
        return *this;
    }
    // A text field whose value must pass `valid`; `expected` says what it must be.
    template <class Owner>
    Fields& field(std::string name, std::string Owner::*member, bool (*valid)(std::string_view),
                  const char* expected) {
        static_assert(std::is_base_of_v<Owner, C>);
        out_.push_back({std::move(name),
                        [member, valid, expected](const Json& j, FieldReader& r, Component* c) {
                            if (!j.is_string() || !valid(j.get<std::string>()))
                                return r.fail(expected);
                            if (c) static_cast<C*>(c)->*member = j.get<std::string>();
                            return true;
                        }});
        return *this;
    }
    // A field with its own setter, for values that need work when set.
    template <class V>
    Fields& property(std::string name, std::function<void(C&, V)> set) {
        out_.push_back({std::move(name), [set](const Json& j, FieldReader& r, Component* c) {
                            V value{};
                            if (!FieldCodec<V>::read(j, r, c ? &value : nullptr)) return false;
                            if (c) set(*static_cast<C*>(c), std::move(value));
                            return true;
                        }});
        return *this;
    }

private:
    std::vector<FieldInfo>& out_;
};

}  // namespace platform
