#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace platform {

struct Collision;
class Collider;
struct SceneInfo;

// The calls that the world and its modules make on every live component each frame. A class
// that keeps the empty default of one is not called for it.
enum class Hook : unsigned char {
    Update = 1,
    FixedUpdate = 2,
    Gui = 4,         // onGUI
    Visibility = 8,  // onBecameVisible, onBecameInvisible
};

// Base of everything that lives on a scene object. The world calls the life hooks below in the
// order the frame loop defines; a component only overrides the ones it needs.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    World& world() const { return object_->world(); }
    bool attached() const { return object_ != nullptr; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in its hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* getComponent() const {
        return object_->getComponent<T>();
    }

    // Whether this component is a T, or this as a T (null when not): what a dynamic_cast says,
    // worked out once per pair of classes and then looked up by the component's class id.
    template <class T>
    bool is() const;
    template <class T>
    T* as() {
        return is<T>() ? castTo<T>() : nullptr;
    }
    template <class T>
    const T* as() const {
        return is<T>() ? const_cast<Component*>(this)->castTo<T>() : nullptr;
    }

    // Whether its class overrides `hook`. Known for components made by makeComponent (scene data
    // and addComponent); any other is taken to override them all.
    bool hasHook(Hook hook) const { return hooks_ & static_cast<unsigned char>(hook); }
    // The hooks class T overrides. A hook that T declares again, publicly or not, counts.
    template <class T>
    static constexpr unsigned char hooksOf();

    // Delayed calls: `name` identifies the operation so it can be cancelled. They run in scaled
    // game time, after the frame's routines, and die with the component.
    void invoke(std::string name, float delaySeconds, std::function<void()> call);
    void cancelInvoke(std::string_view name);
    void cancelAllInvokes();
    bool isInvoking(std::string_view name) const;

    // Resumable routines. The routine's first part runs at once; it stops when stopped by handle
    // or when the object is deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);

    // Adds a listener owned by this component: once the component is destroyed the event skips
    // and drops it.
    template <class... Args, class F>
    ListenerId listen(Event<Args...>& event, F&& handler) {
        return event.add(std::forward<F>(handler), weak_from_this());
    }

    // Named messages (animation clip events). Returns whether this component handles `name`.
    virtual bool receiveMessage(std::string_view name) {
        (void)name;
        return false;
    }

protected:
    friend class World;
    friend class Object;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onSceneLoaded(const SceneInfo& scene) { (void)scene; }
    virtual void onApplicationQuit() {}

public:
    // Calls from the other modules (physics, rendering, animation). Public so that those modules
    // can deliver them; game code overrides them.
    virtual void onCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void onCollisionStay(const Collision& collision) { (void)collision; }
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onBecameInvisible() {}
    virtual void onBecameVisible() {}
    // Root motion: a component that returns true from handlesRootMotion() receives it.
    virtual bool handlesRootMotion() const { return false; }
    virtual void onAnimatorMove() {}
    // Immediate-mode overlay: draw labels through platform::Overlay while this runs.
    virtual void onGUI() {}

private:
    template <class T>
    T* castTo() {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(this);
        else
            return dynamic_cast<T*>(this);
    }
    // A dense number for this component's own class, given on first use.
    std::size_t classId() const;

    Object* object_ = nullptr;
    mutable std::size_t classId_ = 0;  // 0 until classId() gives one
    unsigned char hooks_ = 0xff;
    template <class T, class... Args>
    friend std::shared_ptr<T> makeComponent(Args&&... args);
    std::size_t registryIndex_ = 0;
    std::size_t hookedIndex_[3] = {};  // its place in each of the world's lists by frame call
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};

template <class T>
constexpr unsigned char Component::hooksOf() {
    using Plain = void (Component::*)();
    unsigned char hooks = 0;
    auto add = [&hooks](bool kept, Hook hook) {
        if (!kept) hooks |= static_cast<unsigned char>(hook);
    };
    // Naming the member in T finds Component's own unless T (or a class between) declares it
    // again; one declared again out of reach cannot be named here, which counts as declared.
    add(requires { requires std::is_same_v<decltype(&T::update), Plain>; }, Hook::Update);
    add(requires { requires std::is_same_v<decltype(&T::fixedUpdate), Plain>; },
        Hook::FixedUpdate);
    add(requires { requires std::is_same_v<decltype(&T::onGUI), Plain>; }, Hook::Gui);
    add(requires { requires std::is_same_v<decltype(&T::onBecameVisible), Plain>; } &&
            requires { requires std::is_same_v<decltype(&T::onBecameInvisible), Plain>; },
        Hook::Visibility);
    return hooks;
}

// A new component of class T that knows which hooks its class overrides.
template <class T, class... Args>
std::shared_ptr<T> makeComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    component->hooks_ = Component::hooksOf<T>();
    return component;
}

// What is<T>() has learnt: per class id, 1 a T, 0 not, -1 not asked yet.
template <class T>
std::vector<signed char>& componentClassesThatAre() {
    static std::vector<signed char> known;
    return known;
}

template <class T>
bool Component::is() const {
    const std::size_t id = classId();
    auto& known = componentClassesThatAre<std::remove_cv_t<T>>();
    if (id >= known.size()) known.resize(id + 1, -1);
    if (known[id] < 0) known[id] = dynamic_cast<const T*>(this) ? 1 : 0;
    return known[id] == 1;
}

// One named message and the method that handles it.
template <class C>
struct MessageHandler {
    std::string_view name;
    void (C::*handle)();
};

// A receiveMessage() body as a table of the component's messages:
//   return dispatchMessage(*this, name, {{"Throw", &Hero::Throw}, {"Land", &Hero::Land}});
// Calls the method the table gives for `name`; returns whether there was one.
template <class C>
bool dispatchMessage(C& self, std::string_view name,
                     std::initializer_list<MessageHandler<std::type_identity_t<C>>> table) {
    for (const auto& entry : table) {
        if (entry.name != name) continue;
        (self.*entry.handle)();
        return true;
    }
    return false;
}

}  // namespace platform
