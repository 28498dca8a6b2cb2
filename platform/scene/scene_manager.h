#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class World;

// A scene load started in the background. While activation is held its progress stops at 0.9;
// once allowed, the scene replaces the active one at the end of that frame.
class SceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// The build list and scene changes of one world. Loads happen at the end of the frame.
class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    int sceneCount() const;
    std::string scenePath(int buildIndex) const;
    std::string sceneName(int buildIndex) const;
    const std::string& activeSceneName() const;
    int activeSceneBuildIndex() const;

    // Both return false (and log why) for a scene that is not in the build list.
    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);

    // Loads the requested scene now, outside the frame loop (start-up, tools, tests). Returns
    // false when the scene is missing or its data is faulty; the current scene then stays.
    bool loadSceneNow(int buildIndex);

    // Called by the world at the end of each frame.
    void endOfFrame();

private:
    World& world_;
    std::optional<int> requested_;
    std::shared_ptr<SceneLoad> background_;
};

}  // namespace platform
