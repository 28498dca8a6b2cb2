/*
 * Implements a node of the scene tree, with its active state, place in the hierarchy and pose.
 * Shared pointers to an object sit in its parent's children_ or, for a root, in its scene's
 * roots_. The effective active state is pushed down the subtree as soon as something changes,
 * while the world pose is only marked stale and composed again when next read. Setters for the
 * world pose convert to the parent's space and go through the local setters, which also stamp a
 * new pose version.
 */
#include "platform/scene/object.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace platform {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Object::~Object() = default;

void Object::setLayer(int layer) {
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped == layer_) return;
    layer_ = clamped;
    world_->treeChanged();
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    // The old state has to be read before the update. Activating a child of an inactive parent
    // changes activeSelf_ alone, so no active change is reported to the world.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    hierarchyChanged();
    if (wasActive != activeInHierarchy()) world_->objectActiveChanged(*this, wasActive);
}

void Object::hierarchyChanged() {
    world_->treeChanged();
    // Uses the parent's cached state, so a parent must be updated before its children, as this
    // recursion does.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    worldPoseKnown_ = false;
    for (auto& child : children_) child->hierarchyChanged();
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::shared_ptr<Object> Object::detachFromOwner() {
    std::vector<std::shared_ptr<Object>>* siblings =
        parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!siblings) return shared_from_this();
    auto it = std::find_if(siblings->begin(), siblings->end(),
                           [this](const auto& p) { return p.get() == this; });
    // Holding a reference before the erase keeps the object alive, since the list may own the last
    // one.
    std::shared_ptr<Object> self = it != siblings->end() ? *it : shared_from_this();
    if (it != siblings->end()) siblings->erase(it);
    parent_ = nullptr;
    hierarchyChanged();
    return self;
}

void Object::setParent(Object* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Refuses a parent from the object's own subtree, which would close a loop and make the walks
    // up the parents endless.
    if (parent && (parent == this || parent->isDescendantOf(*this))) return;
    // Pose and active state are taken now because detaching clears parent_ and recomputes both.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const bool wasActive = activeInHierarchy();
    // With no new parent the object becomes a root of its current scene, or of the active scene if
    // it has none.
    Scene* targetScene = parent ? parent->scene_ : (scene_ ? scene_ : &world_->activeScene());
    auto self = detachFromOwner();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(self);
    } else {
        targetScene->roots_.push_back(self);
    }
    hierarchyChanged();
    setSceneRecursive(targetScene);
    // Only position and rotation are restored. The local scale is kept, so the world scale can
    // change with the new parent.
    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
    }
    // Without keepWorldPose no local setter has run, yet the world pose may differ, so a new
    // version is stamped here.
    markPoseChanged();
    if (wasActive != activeInHierarchy()) world_->objectActiveChanged(*this, wasActive);
}

void Object::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->setSceneRecursive(scene);
}

int Object::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Follows the path part by part: "../Door" goes to the parent, then to its first child named Door.
// An empty path gives this object, while a missing child or ".." above a root gives null.
Object* Object::find(std::string_view path) const {
    const Object* node = this;
    while (!path.empty() && node) {
        const std::string_view part = nextPathPart(path);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            node = node->parent_;
            continue;
        }
        const Object* next = nullptr;
        for (const auto& child : node->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        node = next;
    }
    return const_cast<Object*>(node);
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool Object::isDescendantOf(const Object& ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void Object::markPoseChanged() {
    // Only this object gets the new version; descendants pick it up when their world pose is
    // composed.
    localPoseVersion_ = world_->nextPoseVersion();
    forgetWorldPose();
}

// A stale object's subtree is all stale already, so the walk stops there.
void Object::forgetWorldPose() const {
    if (!worldPoseKnown_) return;
    worldPoseKnown_ = false;
    for (const auto& child : children_) child->forgetWorldPose();
}

// Composed as the uncached walk up the parents would: the same operations in the same order, so
// the same floats.
void Object::composeWorldPose() const {
    if (worldPoseKnown_) return;
    if (parent_) {
        // Composing the parent first means a known pose has known poses above it, which is what
        // lets forgetWorldPose() stop at a stale object.
        parent_->composeWorldPose();
        worldPosition_ = parent_->transformPoint(localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = scale(parent_->worldScale_, localScale_);
        // A parent at version 7 and a local version of 5 give 7, so a move higher up shows in the
        // version of each descendant.
        worldPoseVersion_ = std::max(parent_->worldPoseVersion_, localPoseVersion_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPoseVersion_ = localPoseVersion_;
    }
    worldPoseKnown_ = true;
}

std::uint64_t Object::poseVersion() const {
    composeWorldPose();
    return worldPoseVersion_;
}

void Object::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markPoseChanged();
}

void Object::setLocalRotation(Quat r) {
    // Normalizing each time stops rounding errors from building up over repeated turns.
    localRotation_ = r.normalized();
    markPoseChanged();
}

void Object::setLocalScale(Vec3 s) {
    localScale_ = s;
    markPoseChanged();
}

Vec3 Object::position() const {
    composeWorldPose();
    return worldPosition_;
}

Quat Object::rotation() const {
    composeWorldPose();
    return worldRotation_;
}

// Combines the scales along the parents without their rotations, so it is approximate when a
// rotated object sits under an uneven scale.
Vec3 Object::lossyScale() const {
    composeWorldPose();
    return worldScale_;
}

void Object::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Object::setRotation(Quat r) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? parent_->rotation().inverse() * r : r);
}

void Object::setPositionAndRotation(Vec3 p, Quat r) {
    setPosition(p);
    setRotation(r);
}

void Object::setForward(Vec3 direction) {
    // A vector shorter than about 1e-6 gives no usable direction, so the rotation stays as it is.
    if (sqrLength(direction) < 1e-12f) return;
    setRotation(Quat::lookRotation(direction));
}

void Object::translate(Vec3 delta, bool inLocalAxes) {
    setPosition(position() + (inLocalAxes ? rotation() * delta : delta));
}

void Object::rotate(Vec3 axis, float degrees, bool inLocalAxes) {
    const Quat turn = Quat::angleAxis(degrees, axis);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    setRotation(inLocalAxes ? rotation() * turn : turn * rotation());
}

Vec3 Object::transformPoint(Vec3 local) const {
    // Scale, then rotation, then offset: with scale 2, no rotation and position (0, 3, 0), the
    // point (1, 0, 0) becomes (2, 3, 0).
    const Vec3 inParent = localRotation_ * scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 Object::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint() in reverse, starting from the root: (2, 3, 0) less (0, 3, 0) is (2,
    // 0, 0), and dividing by 2 gives (1, 0, 0).
    const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    const Vec3 unrotated = localRotation_.inverse() * (inParent - localPosition_);
    // An axis scaled to zero can't be inverted and yields 0 instead of infinity or NaN.
    auto safeDivide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
            safeDivide(unrotated.z, localScale_.z)};
}

void Object::attach(std::shared_ptr<Component> component) {
    // The owner is set and the component stored before registration, so the world receives one
    // that is already attached.
    component->object_ = this;
    components_.push_back(component);
    world_->registerComponent(*component);
}

}  // namespace platform
