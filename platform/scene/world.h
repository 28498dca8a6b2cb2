#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scheduler.h"
#include "platform/scene/time.h"
#include "platform/scene/world_module.h"

namespace platform {

class Content;
class SceneManager;
class Settings;
struct ObjectDesc;
class Template;

// One running game: its scenes, objects, components, clock, scheduler, modules, screen, random
// generator and settings store, driven one frame at a time. Nothing of it is shared with another
// world: components reach theirs through world(), and code with no component at hand is given it.
class World {
public:
    explicit World(std::shared_ptr<Content> content = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    // The game's settings store, dataDir()/"settings.json" as it is when first used, read then;
    // its runner saves it at the end of every frame.
    Settings& settings();
    // The display this world is shown on; its runner keeps it up to date.
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Scheduler& scheduler() { return scheduler_; }
    // The generator every random draw of this world's game takes from; createWorld seeds it.
    Random& random() { return random_; }
    Content& content() { return *content_; }
    SceneManager& scenes() { return *scenes_; }
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }

    // Objects. New objects go to the active scene unless given a parent.
    Object& createObject(std::string name, Object* parent = nullptr);
    Object* instantiate(const Template& from, Vec3 position, Quat rotation,
                        Object* parent = nullptr);
    Object* instantiate(const Template& from, Object* parent = nullptr);
    // Marks the object (and its subtree) for destruction at the end of this frame, or after
    // `delay` seconds of game time.
    void destroy(Object& object, float delay = 0);
    void destroy(Component& component);
    void destroyImmediate(Object& object);
    void keepAcrossLoads(Object& object);

    // Every component of type T on an active object (or on any, with `includeInactive`), scene
    // by scene in hierarchy order.
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) {
        std::vector<T*> found;
        for (Scene* scene : {activeScene_.get(), persistentScene_.get()})
            for (auto& root : scene->roots())
                for (T* c : root->getComponentsInChildren<T>(includeInactive))
                    if (!c->object().destroyed()) found.push_back(c);
        return found;
    }

    // Every component of type T that joined the world and is not yet destroyed, active or not,
    // in the order they joined. While componentsJoined() holds, no other T has joined since.
    template <class T>
    std::vector<T*> joinedComponents() const {
        std::vector<T*> found;
        for (Component* c : registry_)
            if (c && !c->destroyed())
                if (T* t = c->as<T>()) found.push_back(t);
        return found;
    }
    std::uint64_t componentsJoined() const { return componentsJoined_; }

    Object* findWithTag(std::string_view tag);
    std::vector<Object*> findAllWithTag(std::string_view tag);

    // The frame loop: one frame of the given real duration, in the documented order.
    void frame(float realDeltaTime);
    void quit();

    // Modules (physics, rendering, ...), driven in the order they were added.
    template <class T>
    T& addModule(std::unique_ptr<T> module) {
        T& ref = *module;
        moduleIndex_[typeid(T)] = module.get();
        modules_.push_back(std::move(module));
        return ref;
    }
    template <class T>
    T* module() const {
        auto it = moduleIndex_.find(typeid(T));
        return it == moduleIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The modules that are also an `I`, in the order they were added: an interface that a lower
    // module owns and modules above it implement.
    template <class I>
    std::vector<I*> modulesOfKind() const {
        std::vector<I*> found;
        for (const auto& module : modules_)
            if (auto* kind = dynamic_cast<I*>(module.get())) found.push_back(kind);
        return found;
    }
    // The module that the world was made with: createWorld adds every one the frame drives, and
    // a world built in code adds those its components need. One missing is a programming error,
    // so it is reported by `name` and the program stops.
    template <class T>
    T& moduleOf(const char* name) const {
        if (T* found = module<T>()) return *found;
        missingModule(name);
    }

    // Calls `f` on every active, started component in creation order whose class overrides
    // `hook`.
    void forEachActiveComponent(Hook hook, const std::function<void(Component&)>& f);

    // Counts for tests and benchmarks.
    std::size_t liveComponentCount() const;

    // --- used by Object, Component and the scene loader
    void registerComponent(Component& component);
    void wake(Object& root);  // awake + enable calls of a freshly built subtree
    void componentEnabledChanged(Component& component);
    void beginBuilding() { ++building_; }
    // Scene data writes fields after its components joined: the build's end counts as a change.
    void endBuilding() {
        --building_;
        treeChanged();
    }
    void objectActiveChanged(Object& object, bool wasActive);
    std::uint64_t nextPoseVersion() { return ++poseCounter_; }
    // The latest pose version given: while it holds, no object's world pose has changed.
    std::uint64_t poseCount() const { return poseCounter_; }
    // Bumped whenever the scene tree's shape may have changed: an object made, moved to another
    // parent, (de)activated, given another layer, marked for destruction or destroyed; a
    // component added, enabled, disabled, retired or removed; a build finished. While it holds,
    // every component's isActiveAndEnabled(), every object's layer and the set of live
    // components are as they were. Caches built from the tree (the UI layout, the camera
    // framing, the physics follow) compare it.
    std::uint64_t treeVersion() const { return treeVersion_; }
    void treeChanged() { ++treeVersion_; }
    void replaceActiveScene(std::unique_ptr<Scene> scene);
    void runPendingStarts();
    void sceneLoaded();

private:
    void enable(Component& component);
    void disable(Component& component);
    void runFixedSteps();
    void destroyMarked();
    void runDelayedDestroys();
    void destroyNow(Object& object);
    void runDestructionCalls(Object& object);
    void destroyComponentNow(Component& component);
    void markForDestruction(Object& object);
    void retire(Component& component);
    void compactRegistry();
    // Puts a component at the end of the lists of the frame calls its class overrides.
    void listHooks(Component& component);
    [[noreturn]] static void missingModule(const char* name);
    // Every active, started component, of a class that overrides `hook` when one is given.
    template <class F>
    void forEachLive(std::optional<Hook> hook, F&& f);
    template <class F>
    void forEachModule(F&& f);
    friend class SceneBuilder;

    Time time_;
    Input input_;
    Screen screen_;
    Scheduler scheduler_;
    Random random_;
    std::shared_ptr<Content> content_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::vector<Component*> registry_;  // creation order; null where a component was destroyed
    std::size_t registryHoles_ = 0;
    // The registry's components whose class overrides each frame call (update, fixedUpdate,
    // onGUI), in the same order and nulled with it, so that a frame call visits only them.
    std::array<std::vector<Component*>, 3> hooked_;
    std::vector<std::weak_ptr<Component>> pendingStarts_;
    std::vector<std::weak_ptr<Object>> markedObjects_;
    std::vector<std::weak_ptr<Component>> markedComponents_;
    struct DelayedDestroy {
        std::weak_ptr<Object> object;
        double dueTime;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<WorldModule>> modules_;
    std::unordered_map<std::type_index, WorldModule*> moduleIndex_;
    std::uint64_t poseCounter_ = 0;
    std::uint64_t treeVersion_ = 0;
    std::uint64_t componentsJoined_ = 0;
    double fixedAccumulator_ = 0;
    int building_ = 0;  // > 0 while a scene or template is being built: life calls wait
    bool firstFrame_ = true;
};

}  // namespace platform
