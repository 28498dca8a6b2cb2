/*
 * Switches the active scene, either on request or after a background read. loadScene() only notes
 * an index and loadSceneAsync() only starts a read; endOfFrame() makes the switch, while
 * loadSceneNow() does it at once. Every switch goes through activate(). At most one background
 * load is current, and a load that takes its place moves its unfinished read to abandoned_.
 */
#include "platform/scene/scene_manager.h"

#include <chrono>
#include <future>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/threads.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/world.h"

namespace platform {

struct SceneRead {
    std::future<std::optional<SceneDocument>> document;
};

SceneManager::~SceneManager() {
    // The read uses the world's content by reference, and a caller may still share the SceneLoad,
    // so dropping background_ alone might not wait for it.
    if (background_ && background_->read_ && background_->read_->document.valid())
        background_->read_->document.wait();
}

int SceneManager::sceneCount() const {
    return world_.content().sceneCount();
}

std::string SceneManager::scenePath(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
    return world_.content().scenePath(buildIndex);
}

std::string SceneManager::sceneName(int buildIndex) const {
    return world_.content().sceneName(buildIndex);
}

const std::string& SceneManager::activeSceneName() const {
    return world_.activeScene().name();
}

int SceneManager::activeSceneBuildIndex() const {
    return world_.activeScene().buildIndex();
}

bool SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log::error("cannot load scene " + std::to_string(buildIndex) + ": not in the build list");
        return false;
    }
    // A later request before the end of the frame overwrites this one.
    requested_ = buildIndex;
    return true;
}

bool SceneManager::loadScene(std::string_view name) {
    const int index = world_.content().buildIndexOf(name);
    if (index < 0) {
        log::error("cannot load scene \"" + std::string(name) + "\": not in the build list");
        return false;
    }
    return loadScene(index);
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(int buildIndex) {
    auto load = std::make_shared<SceneLoad>();
    load->buildIndex_ = buildIndex;
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log::error("cannot load scene " + std::to_string(buildIndex) + ": not in the build list");
        // Callers get a finished, failed load instead of null, and a load already in the
        // background is left alone.
        load->failed_ = load->done_ = true;
        return load;
    }
    discardBackground(buildIndex);
    Content& content = world_.content();
    load->read_ = std::make_shared<SceneRead>(
        SceneRead{std::async(kThreadsAvailable ? std::launch::async : std::launch::deferred,
                             [&content, buildIndex] { return content.loadScene(buildIndex); })});
    background_ = load;
    return load;
}

void SceneManager::discardBackground(int replacement) {
    if (!background_) return;
    auto load = std::move(background_);
    if (load->done_) return;
    load->done_ = load->discarded_ = true;
    // Destroying the future of a running std::async task blocks until it ends, so the read is
    // parked here.
    abandoned_.push_back(std::move(load->read_));
    log::info("background load of " + sceneName(load->buildIndex_) + " discarded: " +
              sceneName(replacement) + " is loaded in its place");
}

bool SceneManager::loadSceneNow(int buildIndex) {
    auto document = world_.content().loadScene(buildIndex);
    if (!document) return false;
    // Cleared before activation, so a request made by a waking component survives.
    requested_.reset();  // a direct load replaces a pending request
    discardBackground(buildIndex);
    activate(buildIndex, *document);
    return true;
}

void SceneManager::activate(int buildIndex, const SceneDocument& document) {
    world_.replaceActiveScene(std::make_unique<Scene>(document.name, buildIndex));
    {
        // The end of this block runs finish(), so fields are set and objects woken before
        // sceneLoaded().
        SceneBuilder builder(world_, document.file);
        for (const auto& root : document.roots) builder.build(root, nullptr);
    }
    world_.sceneLoaded();
    world_.runPendingStarts();
}

void SceneManager::endOfFrame() {
    std::erase_if(abandoned_, [](const auto& read) {
        // Ready and deferred reads are dropped; only running ones time out and stay.
        return read->document.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
    });
    if (background_ && !background_->done_) {
        // What the player waits for is the activation; the read it needs is done long before,
        // and the activation waits for it otherwise, so the game goes on as if read at once.
        background_->progress_ = 0.9f;
        // A pending request goes first; if its scene fails to load, this load remains for a later
        // frame.
        if (background_->allowSceneActivation && !requested_) {
            // Emptied first, so a load started during activation does not discard this one.
            auto load = std::move(background_);
            const auto document = load->read_->document.get();
            load->failed_ = !document;
            if (document) activate(load->buildIndex_, *document);
            load->progress_ = 1;
            load->done_ = true;
            return;
        }
    }
    if (requested_) {
        const int index = *requested_;
        // Cleared before the attempt, so a failing scene is not retried every frame.
        requested_.reset();
        // A scene that fails to load has logged why (file, object, field); the current one stays.
        (void)loadSceneNow(index);
    }
}

}  // namespace platform
