#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace platform {

class Component;
class Scene;
class World;
template <class T, class... Args>
std::shared_ptr<T> makeComponent(Args&&... args);

// Component::as<T>(), left to instantiation so that this header needs only a declaration.
template <class T, class C>
T* componentAs(C* component) {
    return component->template as<T>();
}

// A scene object: a node of the scene tree with a transform, a name, a tag, a layer and its
// components. Its parent (or its scene, for a root) owns it; everyone else holds a Ref.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    // Active flags. Deactivating disables the components of the whole subtree and stops their
    // routines; activating enables them again (and wakes components that never ran).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool destroyed() const { return markedForDestruction_; }

    // Hierarchy.
    Object* parent() const { return parent_; }
    Object* root();
    void setParent(Object* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t index) const { return children_[index].get(); }
    int siblingIndex() const;
    // Finds a descendant by a path of names separated by '/'.
    Object* find(std::string_view path) const;
    // The path of names from the scene root, for messages.
    std::string path() const;
    bool isDescendantOf(const Object& ancestor) const;

    // Transform. Local values are relative to the parent; world values are composed on demand
    // and kept until this object's or an ancestor's pose or parent changes.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat r);
    void setLocalScale(Vec3 s);
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat r);
    void setPositionAndRotation(Vec3 p, Quat r);
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void setForward(Vec3 direction);
    void translate(Vec3 delta, bool inLocalAxes = true);
    void rotate(Vec3 axis, float degrees, bool inLocalAxes = true);
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // Bumped whenever this object's world pose may have changed (its own or an ancestor's),
    // so bodies and renderers can tell cheaply whether to follow it.
    std::uint64_t poseVersion() const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = makeComponent<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    void attach(std::shared_ptr<Component> component);
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) found.push_back(t);
        return found;
    }
    // This object first, then its ancestors; the nearest match wins.
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // This object and its descendants, depth first in hierarchy order. Inactive objects (and
    // everything under them) are skipped unless includeInactive is set.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collect<T>(found, includeInactive);
        return found;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        auto all = getComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    Ref<Object> ref() { return Ref<Object>(this); }

private:
    friend class World;
    friend class Scene;
    friend class SceneBuilder;

    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        collectBelow<T>(out, includeInactive);
    }
    // The same once this object is known to be active (or inactive ones count): below an active
    // parent a child is active when it is active itself.
    template <class T>
    void collectBelow(std::vector<T*>& out, bool includeInactive) const {
        for (const auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        for (const auto& child : children_)
            if (includeInactive || child->activeSelf_) child->collectBelow<T>(out, includeInactive);
    }
    void markPoseChanged();
    // After a change of parent or active flag: the subtree's cached hierarchy state is redone.
    void hierarchyChanged();
    void forgetWorldPose() const;
    void composeWorldPose() const;
    void setSceneRecursive(Scene* scene);
    std::shared_ptr<Object> detachFromOwner();

    World* world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ of this object and all its ancestors
    bool markedForDestruction_ = false;
    bool torn_ = false;  // its destruction calls have run; it only waits to be unlinked
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    std::uint64_t localPoseVersion_ = 0;
    // The composed world pose. Stale (worldPoseKnown_ false) for a whole subtree at once: an
    // object's is only composed after its parent's.
    mutable bool worldPoseKnown_ = false;
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_;
    mutable std::uint64_t worldPoseVersion_ = 0;
};

}  // namespace platform
