#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Object;

// What the scene-loaded call tells components about the scene that has just loaded.
struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

// A scene owns its root objects. A world has the active scene and one scene for the objects
// that survive loads.
class Scene {
public:
    Scene(std::string name, int buildIndex) : info_{std::move(name), buildIndex} {}

    const std::string& name() const { return info_.name; }
    int buildIndex() const { return info_.buildIndex; }
    const SceneInfo& info() const { return info_; }
    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }

private:
    friend class Object;
    friend class World;

    SceneInfo info_;
    std::vector<std::shared_ptr<Object>> roots_;
};

}  // namespace platform
