/*
 * Maps the names used in scene data to component classes. Registering a class stores a factory,
 * one default instance and the fields that its describe() lists, so that later code can create and
 * fill components knowing just the name.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// A component class that scene data can name.
struct ComponentType {
    std::string name;
    std::function<std::shared_ptr<Component>()> create;
    std::shared_ptr<Component> prototype;  // a detached default instance, for type tests
    std::vector<FieldInfo> fields;

    const FieldInfo* field(std::string_view fieldName) const {
        for (const auto& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
};

class ComponentRegistry {
public:
    template <class C>
    void add(std::string name) {
        ComponentType type;
        type.name = name;
        // Going through makeComponent records which hooks the class overrides, so the world need
        // not call it for the others.
        type.create = [] { return makeComponent<C>(); };
        type.prototype = type.create();
        // A class without a matching describe() is still registered, with an empty field list.
        if constexpr (requires(Fields<C> & f) { C::describe(f); }) {
            Fields<C> fields(type.fields);
            C::describe(fields);
        }
        // Adding a name again replaces the earlier type in place; pointers from find() then see
        // the new one.
        types_[std::move(name)] = std::move(type);
    }
    const ComponentType* find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }
    // Every type, by name.
    const std::map<std::string, ComponentType, std::less<>>& types() const { return types_; }

private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

}  // namespace platform
