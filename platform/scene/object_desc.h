#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/fields.h"

namespace platform {

struct ComponentType;

// One field value from scene data. `levelsUp` says which object its paths start from: that
// many parents up from the component's object (a template's root), or -1 for the scene.
struct FieldDesc {
    std::string name;
    Json value;
    int levelsUp = -1;
};

struct ComponentDesc {
    const ComponentType* type = nullptr;
    std::vector<FieldDesc> fields;
    bool enabled = true;
};

// A parsed object of a scene or template, with template instances already expanded.
struct ObjectDesc {
    std::string name = "Object";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
};

struct SceneDocument {
    std::string name;
    std::string file;
    std::vector<ObjectDesc> roots;
};

}  // namespace platform
