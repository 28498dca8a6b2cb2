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
    std::size_t registryIndex_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};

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
