/*
 * Takes the objects and components of one world through their lives: made, woken, enabled,
 * started, updated each frame and torn down. frame() sets the clock, runs the fixed steps, then
 * updates, routines and delayed calls, then the modules, and removes what was marked for
 * destruction near its end. Component lists hold raw pointers, and retire() sets a slot to null
 * instead of erasing it, so loops by index carry on while components join or leave.
 * compactRegistry() closes those gaps as the frame's last step, since it moves the indices.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/core/log.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage.h"

namespace platform {

namespace {
// Visits an object before its children. The child count is read anew at each step, so a child
// appended meanwhile is visited too.
template <class F>
void forEachObject(Object& object, F&& f) {
    f(object);
    for (std::size_t i = 0; i < object.childCount(); ++i) forEachObject(*object.child(i), f);
}
}  // namespace

World::World(std::shared_ptr<Content> content)
    : scheduler_(time_),
      content_(content ? std::move(content) : std::make_shared<Content>()),
      scenes_(std::make_unique<SceneManager>(*this)),
      activeScene_(std::make_unique<Scene>("Untitled", -1)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

World::~World() {
    // Objects go first, while the modules they are registered with still exist.
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()})
        while (!scene->roots_.empty()) destroyNow(*scene->roots_.back());
    modules_.clear();
}

Settings& World::settings() {
    if (!settings_) settings_ = std::make_unique<Settings>(storage::dataDir() / "settings.json");
    return *settings_;
}

Object& World::createObject(std::string name, Object* parent) {
    auto object = std::make_shared<Object>(*this, std::move(name));
    // Taken before the pointer is moved into the list that owns the object from then on.
    Object& ref = *object;
    if (parent) {
        object->parent_ = parent;
        object->scene_ = parent->scene_;
        parent->children_.push_back(std::move(object));
        ref.hierarchyChanged();
    } else {
        object->scene_ = activeScene_.get();
        activeScene_->roots_.push_back(std::move(object));
        treeChanged();
    }
    ref.markPoseChanged();
    return ref;
}

Object* World::instantiate(const Template& from, Vec3 position, Quat rotation, Object* parent) {
    SceneBuilder builder(*this);
    Object& root = builder.build(from.root(), parent);
    // The pose is set between build and finish, so whatever finish() runs finds the object in its
    // place.
    root.setPosition(position);
    root.setRotation(rotation);
    builder.finish();
    return &root;
}

Object* World::instantiate(const Template& from, Object* parent) {
    SceneBuilder builder(*this);
    Object& root = builder.build(from.root(), parent);
    builder.finish();
    return &root;
}

namespace {

// The frame calls that have a list of their own, in the order of World::hooked_.
constexpr Hook kListedHooks[] = {Hook::Update, Hook::FixedUpdate, Hook::Gui};

constexpr int kListedHookCount = static_cast<int>(std::size(kListedHooks));

// Returns -1 for a hook without a list of its own; forEachLive then walks the whole registry and
// filters by hook.
int hookList(Hook hook) {
    for (int i = 0; i < kListedHookCount; ++i)
        if (kListedHooks[i] == hook) return i;
    return -1;
}

}  // namespace

// The component keeps its slot number, so retire() can clear the slot without a search.
void World::listHooks(Component& component) {
    for (int i = 0; i < kListedHookCount; ++i)
        if (component.hasHook(kListedHooks[i])) {
            component.hookedIndex_[i] = hooked_[i].size();
            hooked_[i].push_back(&component);
        }
}

void World::registerComponent(Component& component) {
    ++componentsJoined_;
    treeChanged();
    component.registryIndex_ = registry_.size();
    registry_.push_back(&component);
    listHooks(component);
    // While a tree is being built, the component is listed but not enabled here.
    if (!building_ && component.object().activeInHierarchy()) enable(component);
}

void World::wake(Object& root) {
    // Held apart from the tree: an awake call may add components or destroy objects at once.
    std::vector<std::shared_ptr<Object>> objects;
    forEachObject(root, [&](Object& object) { objects.push_back(object.shared_from_this()); });
    for (auto& object : objects) {
        // Checked for each object in turn, because an earlier awake call may have destroyed or
        // deactivated it.
        if (object->destroyed() || !object->activeInHierarchy()) continue;
        auto components = object->components_;
        for (auto& c : components) enable(*c);
    }
}

// Calls awake once in a component's life, even if the component itself is switched off, and
// onEnable once until the next disable(). The start call is only queued, for runPendingStarts().
void World::enable(Component& c) {
    if (c.destroyed_ || c.object().destroyed()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        // awake() may have destroyed the component or deactivated its object, so both are checked
        // again before onEnable.
        if (c.destroyed_ || c.object().destroyed() || !c.object().activeInHierarchy()) return;
    }
    if (!c.enabled_ || c.enabledCalled_) return;
    // Set before the call, so that a nested enable() from within onEnable returns early.
    c.enabledCalled_ = true;
    c.onEnable();
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.push_back(c.weak_from_this());
    }
}

// onDisable answers an earlier onEnable: a component that was not enabled gets no call.
void World::disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.onDisable();
}

void World::componentEnabledChanged(Component& c) {
    treeChanged();
    if (c.enabled_ && c.object().activeInHierarchy())
        enable(c);
    else
        disable(c);
}

void World::objectActiveChanged(Object& object, bool wasActive) {
    if (building_) return;
    if (wasActive) {
        // Deactivating an object stops the routines at and below it but leaves delayed calls
        // queued. Switching off a single component, in componentEnabledChanged, stops neither.
        scheduler_.stopAllUnder(object);
        forEachObject(object, [this](Object& o) {
            auto components = o.components_;
            for (auto& c : components) disable(*c);
        });
    } else {
        wake(object);
    }
}

void World::runPendingStarts() {
    while (!pendingStarts_.empty()) {
        // The batch is moved out because start() may queue more. Those run in the next round of
        // this loop, so an object made in a start call is itself started before the updates that
        // follow.
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& weak : batch) {
            auto c = weak.lock();
            if (!c || c->destroyed_) continue;
            c->startQueued_ = false;
            // A component disabled before its first frame starts when it is enabled again.
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->start();
        }
    }
}

template <class F>
void World::forEachLive(std::optional<Hook> hook, F&& f) {
    // Components that join during the calls wait for the next; the list may grow meanwhile.
    const int list = hook ? hookList(*hook) : -1;
    const std::vector<Component*>& components = list >= 0 ? hooked_[list] : registry_;
    const bool filter = hook && list < 0;
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Fetched by index each time, since a component joining during `f` may move the list's
        // storage. A null slot is a component that has been retired.
        Component* c = components[i];
        if (c && (!filter || c->hasHook(*hook)) && c->started_ && c->isActiveAndEnabled()) f(*c);
    }
}

// Modules are added when the world is made, never while they run.
template <class F>
void World::forEachModule(F&& f) {
    for (const auto& module : modules_) f(*module);
}

void World::missingModule(const char* name) {
    std::fprintf(stderr, "this world has no %s: add it when the world is made\n", name);
    std::abort();
}

// Spends the frame's game time in steps of fixed length and carries the remainder over: with a
// step of 0.02, a frame of 0.05 runs two steps and leaves about 0.01 for the next. During a step
// the clock shows the step's time, and the frame's values are put back at the end.
void World::runFixedSteps() {
    const double frameTime = time_.time;
    const float frameDelta = time_.deltaTime;
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // The test for a step above 0 keeps a zero step from looping without end.
    while (fixedAccumulator_ >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
        // With the default clock at scale 1, a frame of a third of a second asks for 16 steps; 8
        // run and the rest of the time is dropped, so `fixedTime` falls behind `time`.
        if (steps == time_.maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;  // too far behind: drop the rest rather than spiral
            break;
        }
        const float step = time_.fixedDeltaTime;
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        time_.time = time_.fixedTime;
        time_.deltaTime = step;
        time_.inFixedStep = true;
        runPendingStarts();
        forEachLive(Hook::FixedUpdate, [](Component& c) { c.fixedUpdate(); });
        // Each module has simulated before the first one reports contacts, so contact handlers see
        // the whole step's result.
        forEachModule([step](WorldModule& m) { m.simulate(step); });
        forEachModule([](WorldModule& m) { m.reportContacts(); });
        scheduler_.resumeFixedStep();
        time_.inFixedStep = false;
        ++steps;
    }
    time_.time = frameTime;
    time_.deltaTime = frameDelta;
}

void World::frame(float realDeltaTime) {
    // With the default limit, a stall of 2 seconds counts as a third of a second, and a negative
    // duration counts as 0.
    float unscaled = std::clamp(realDeltaTime, 0.0f, time_.maximumDeltaTime);
    // The first frame carries start-up costs that must not become a jump in game time.
    if (firstFrame_) unscaled = std::min(unscaled, time_.fixedDeltaTime);
    firstFrame_ = false;
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    const bool running = !time_.paused && time_.timeScale > 0;
    time_.runningDeltaTime = running ? unscaled : 0;
    // At a scale of 0.5, a frame of 0.02 gives 0.01 of game time. A paused frame still runs the
    // updates, with a `deltaTime` of 0, and adds nothing to the fixed steps.
    time_.deltaTime = time_.paused ? 0 : unscaled * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    runFixedSteps();

    // Needed again here, as a short frame may have run no fixed step and the last step may have
    // queued new starts.
    runPendingStarts();
    forEachLive(Hook::Update, [](Component& c) { c.update(); });
    scheduler_.resumeNextFrame();
    scheduler_.runDueInvokes();
    runDelayedDestroys();

    forEachModule([](WorldModule& m) { m.animate(); });
    forEachModule([](WorldModule& m) { m.present(); });

    scheduler_.resumeEndOfFrame();
    destroyMarked();
    scenes_->endOfFrame();
    compactRegistry();
}

void World::forEachActiveComponent(Hook hook, const std::function<void(Component&)>& f) {
    forEachLive(hook, f);
}

void World::quit() {
    forEachLive(std::nullopt, [](Component& c) { c.onApplicationQuit(); });
}

// Reaches woken components even if they are disabled or not yet started, including those on
// objects kept across loads.
void World::sceneLoaded() {
    const SceneInfo info = activeScene_->info();
    const std::size_t count = registry_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = registry_[i];
        if (c && c->awoken_ && !c->destroyed_ && !c->object().destroyed()) c->onSceneLoaded(info);
    }
}

// The delay counts in scaled game time, so it stands still during a pause. Without a delay the
// object is only marked, and destroyMarked() removes it.
void World::destroy(Object& object, float delay) {
    if (delay > 0) {
        delayedDestroys_.push_back({object.weak_from_this(), time_.time + delay});
        return;
    }
    markForDestruction(object);
}

void World::markForDestruction(Object& object) {
    if (object.markedForDestruction_) return;
    treeChanged();
    forEachObject(object, [](Object& o) { o.markedForDestruction_ = true; });
    // The whole subtree carries the mark, but only its top is listed, because the teardown walks
    // down from there.
    markedObjects_.push_back(object.weak_from_this());
}

void World::destroy(Component& component) {
    markedComponents_.push_back(component.weak_from_this());
}

void World::destroyImmediate(Object& object) {
    destroyNow(object);
}

void World::runDelayedDestroys() {
    std::vector<std::weak_ptr<Object>> due;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        if (d.object.expired()) return true;
        if (d.dueTime > time_.time) return false;
        due.push_back(d.object);
        return true;
    });
    for (auto& weak : due)
        if (auto object = weak.lock()) markForDestruction(*object);
}

void World::destroyMarked() {
    // Destruction calls may mark more objects; they go in the same frame.
    while (!markedObjects_.empty() || !markedComponents_.empty()) {
        auto components = std::move(markedComponents_);
        markedComponents_.clear();
        for (auto& weak : components)
            if (auto c = weak.lock(); c && !c->destroyed_) destroyComponentNow(*c);
        auto objects = std::move(markedObjects_);
        markedObjects_.clear();
        std::vector<std::shared_ptr<Object>> torn;
        // A child marked before its parent is listed twice over, by itself and through the parent;
        // `torn_` keeps it from being torn down again.
        for (auto& weak : objects)
            if (auto object = weak.lock(); object && !object->torn_) {
                runDestructionCalls(*object);
                torn.push_back(std::move(object));
            }
        // Unlink in one pass per sibling list: removing objects one by one from a long list of
        // roots would cost the square of their number.
        std::vector<std::vector<std::shared_ptr<Object>>*> lists;
        for (auto& object : torn) {
            auto* list = object->parent_  ? &object->parent_->children_
                         : object->scene_ ? &object->scene_->roots_
                                          : nullptr;
            if (list && std::find(lists.begin(), lists.end(), list) == lists.end())
                lists.push_back(list);
        }
        for (auto* list : lists)
            std::erase_if(*list, [](const std::shared_ptr<Object>& o) { return o->torn_; });
        // The parent link is cleared only now, because the pass above needed it to find the
        // sibling lists.
        for (auto& object : torn) {
            object->parent_ = nullptr;
            object->hierarchyChanged();
        }
    }
}

// Cuts a component off from the frame: its slots become null and its routines and delayed calls
// end. The slot's content is compared first, so a stale index cannot clear another component's
// entry.
void World::retire(Component& c) {
    treeChanged();
    c.destroyed_ = true;
    if (c.registryIndex_ < registry_.size() && registry_[c.registryIndex_] == &c) {
        registry_[c.registryIndex_] = nullptr;
        ++registryHoles_;
    }
    for (int i = 0; i < kListedHookCount; ++i) {
        auto& list = hooked_[i];
        if (c.hasHook(kListedHooks[i]) && c.hookedIndex_[i] < list.size() &&
            list[c.hookedIndex_[i]] == &c)
            list[c.hookedIndex_[i]] = nullptr;
    }
    scheduler_.stopAll(c);
    scheduler_.cancelAllInvokes(c);
}

// Flags the subtree and gathers its components before calling any of them, then runs all the
// onDisable calls ahead of the first onDestroy. The shared pointers keep the components alive
// throughout.
void World::runDestructionCalls(Object& object) {
    treeChanged();
    std::vector<std::shared_ptr<Component>> components;
    forEachObject(object, [&](Object& o) {
        o.markedForDestruction_ = true;
        o.torn_ = true;
        for (auto& c : o.components_)
            if (!c->destroyed_) components.push_back(c);
    });
    for (auto& c : components) disable(*c);
    for (auto& c : components) {
        c->onDestroy();
        retire(*c);
    }
}

void World::destroyNow(Object& object) {
    // detachFromOwner() takes the object out of the list that owns it, so this pointer holds it
    // until the function ends.
    auto keepAlive = object.shared_from_this();
    runDestructionCalls(object);
    object.detachFromOwner();
}

void World::destroyComponentNow(Component& component) {
    // Erasing from the object's list may drop the last other owner while `component` is still
    // being compared.
    auto keepAlive = component.shared_from_this();
    disable(component);
    component.onDestroy();
    retire(component);
    auto& list = component.object().components_;
    std::erase_if(list, [&](const auto& c) { return c.get() == &component; });
}

void World::compactRegistry() {
    // Rebuilding waits until the holes reach half the slots plus 8: with 100 slots, 57 holes are
    // left alone and 58 are closed. A registry of fewer than 16 slots is never compacted.
    if (registryHoles_ * 2 < registry_.size() + 16) return;
    std::erase(registry_, nullptr);
    for (auto& list : hooked_) list.clear();
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        registry_[i]->registryIndex_ = i;
        listHooks(*registry_[i]);
    }
    registryHoles_ = 0;
}

void World::keepAcrossLoads(Object& object) {
    // The whole tree moves, even when a child was passed, because a scene owns only roots.
    Object& root = *object.root();
    if (root.scene_ == persistentScene_.get()) return;
    auto self = root.detachFromOwner();
    persistentScene_->roots_.push_back(self);
    treeChanged();
    root.setSceneRecursive(persistentScene_.get());
}

void World::replaceActiveScene(std::unique_ptr<Scene> scene) {
    while (!activeScene_->roots_.empty()) destroyNow(*activeScene_->roots_.back());
    activeScene_ = std::move(scene);
}

Object* World::findWithTag(std::string_view tag) {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) {
    std::vector<Object*> found;
    // The active scene comes first, so findWithTag prefers its objects to those kept across loads.
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()})
        for (auto& root : scene->roots_)
            forEachObject(*root, [&](Object& o) {
                if (o.tag() == tag && !o.destroyed() && o.activeInHierarchy()) found.push_back(&o);
            });
    return found;
}

std::size_t World::liveComponentCount() const {
    return registry_.size() - registryHoles_;
}

}  // namespace platform
