#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A scene's parsed document and its read in the background. Both stay out of this header:
// the document's header (object_desc.h) brings the JSON library with it.
struct SceneDocument;
struct SceneRead;
class World;

// A scene load started in the background: its file is read and checked on a worker thread (at
// once where there are no threads), and only its objects are made on the main thread, at the
// activation. While activation is held its progress stops at 0.9;
// once allowed, the scene replaces the active one at the end of that frame. A held load that
// another load replaces (a direct load, or a newer background load) is done at once, discarded,
// so that whoever waits for it stops waiting.
class SceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Done without its scene ever being shown.
    bool wasDiscarded() const { return discarded_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool discarded_ = false;
    std::shared_ptr<SceneRead> read_;
};

// The build list and scene changes of one world. Loads happen at the end of the frame.
class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}
    // Waits for the scene files still being read: the reads use the world's content.
    ~SceneManager();

    int sceneCount() const;
    std::string scenePath(int buildIndex) const;
    std::string sceneName(int buildIndex) const;
    const std::string& activeSceneName() const;
    int activeSceneBuildIndex() const;

    // Both return false (and log why) for a scene that is not in the build list.
    [[nodiscard]] bool loadScene(int buildIndex);
    [[nodiscard]] bool loadScene(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);

    // Loads the requested scene now, outside the frame loop (start-up, tools, tests), in place of
    // any held background load or requested load. Returns false when the scene is missing or its
    // data is faulty; the current scene, a held load and a requested one then stay.
    [[nodiscard]] bool loadSceneNow(int buildIndex);

    // Called by the world at the end of each frame.
    void endOfFrame();

private:
    // Ends the held background load, if any, because `replacement` is loaded in its place.
    void discardBackground(int replacement);
    // Replaces the active scene with the document's objects, woken and started.
    void activate(int buildIndex, const SceneDocument& document);

    World& world_;
    std::optional<int> requested_;
    std::shared_ptr<SceneLoad> background_;
    // The reads of discarded loads, kept until they end.
    std::vector<std::shared_ptr<SceneRead>> abandoned_;
};

}  // namespace platform
