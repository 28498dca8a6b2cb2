#pragma once

#include <string>
#include <vector>

#include "platform/scene/object_desc.h"

namespace platform {

class Component;
class Object;
class World;

// Builds objects from parsed descriptions. Life calls wait until finish(): first every field is set
// (references may point anywhere in what was built), then the new objects wake in hierarchy order.
class SceneBuilder {
public:
    SceneBuilder(World& world, std::string file = "");
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    Object& build(const ObjectDesc& desc, Object* parent);
    void finish();

private:
    struct PendingComponent {
        Component* component;
        const ComponentDesc* desc;
    };
    Object& buildNode(const ObjectDesc& desc, Object* parent);

    World& world_;
    std::string file_;
    std::vector<Object*> roots_;
    std::vector<PendingComponent> pending_;
    bool finished_ = false;
};

// Checks every field of a parsed document (value types, object paths, component types) before
// anything is built. Returns one message per faulty field.
std::vector<std::string> validateFields(const std::vector<ObjectDesc>& roots,
                                        const std::string& file, Content& content);

}  // namespace platform
