/*
 * Connects a component to its world: changes of the enabled flag are reported there, and delayed
 * calls and routines go to the world's scheduler with the component as their owner. The scheduling
 * calls reach the world through the object, so the component must be attached first.
 */
#include "platform/scene/component.h"

#include <typeindex>
#include <unordered_map>

#include "platform/scene/world.h"

namespace platform {

std::size_t Component::classId() const {
    if (classId_ == 0) {
        static std::unordered_map<std::type_index, std::size_t> ids;
        // The size is taken before the insertion, so ids run 1, 2, 3 and 0 stays free to mean
        // "none yet". A class already in the map keeps its id.
        classId_ = ids.try_emplace(typeid(*this), ids.size() + 1).first->second;
    }
    return classId_;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before attachment the flag is just recorded, as there is no world to tell.
    if (object_) world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return object_ && enabled_ && !destroyed_ && !object_->destroyed() &&
           object_->activeInHierarchy();
}

void Component::invoke(std::string name, float delaySeconds, std::function<void()> call) {
    world().scheduler().invoke(*this, std::move(name), delaySeconds, std::move(call));
}

void Component::cancelInvoke(std::string_view name) {
    world().scheduler().cancelInvoke(*this, name);
}

void Component::cancelAllInvokes() {
    world().scheduler().cancelAllInvokes(*this);
}

bool Component::isInvoking(std::string_view name) const {
    return world().scheduler().isInvoking(*this, name);
}

// Returns 0 for a dropped routine. `enabled_` is not consulted, so a disabled component on an
// active object can still start one.
RoutineHandle Component::startRoutine(Routine routine) {
    // An inactive object cannot run routines: the routine is dropped, as the object would stop it.
    if (!object_->activeInHierarchy() || destroyed_) return 0;
    return world().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    world().scheduler().stop(handle);
}

}  // namespace platform
