#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/renderer.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
}

void sendVisibility(Object& object, bool visible) {
    // A copy: a handler may add or remove components.
    const auto components = object.components();
    for (const auto& c : components) {
        if (!c->isActiveAndEnabled()) continue;
        if (visible)
            c->onBecameVisible();
        else
            c->onBecameInvisible();
    }
}

// Whether a component of the object overrides a visibility call (enabled or not: one enabled
// later must find the renderer's state true).
bool heardBy(const Object& object) {
    for (const auto& c : object.components())
        if (c->hasHook(Hook::Visibility) && !c->destroyed()) return true;
    return false;
}

}  // namespace

RenderSystem& RenderSystem::of(World& world) {
    return world.moduleOf<RenderSystem>("RenderSystem");
}

void RenderSystem::add(Camera& camera) {
    cameras_.push_back(&camera);
}

void RenderSystem::remove(Camera& camera) {
    removeFrom(cameras_, camera);
}

std::uint64_t RenderSystem::add(VirtualCamera& camera) {
    virtualCameras_.push_back(&camera);
    return ++activations_;
}

void RenderSystem::remove(VirtualCamera& camera) {
    removeFrom(virtualCameras_, camera);
}

void RenderSystem::add(CameraBrain& brain) {
    brains_.push_back(&brain);
}

void RenderSystem::shakeCameras(float amplitude, float seconds, float frequency) {
    for (CameraBrain* brain : brains_) brain->shake(amplitude, seconds, frequency);
}

void RenderSystem::remove(CameraBrain& brain) {
    removeFrom(brains_, brain);
}

void RenderSystem::track(Renderer& renderer) {
    if (renderer.tracked_) return;
    renderer.tracked_ = true;
    renderers_.emplace_back(&renderer);
}

Camera* RenderSystem::mainCamera() const {
    for (Camera* camera : cameras_)
        if (camera->object().compareTag("MainCamera")) return camera;
    return nullptr;
}

VirtualCamera* RenderSystem::liveVirtualCamera() const {
    VirtualCamera* live = nullptr;
    for (VirtualCamera* camera : virtualCameras_)
        if (!live || camera->priority > live->priority ||
            (camera->priority == live->priority &&
             camera->activationOrder() > live->activationOrder()))
            live = camera;
    return live;
}

std::vector<Renderer*> RenderSystem::renderers() const {
    std::vector<Renderer*> found;
    for (const auto& ref : renderers_)
        if (Renderer* r = ref.get(); r && r->isActiveAndEnabled()) found.push_back(r);
    return found;
}

void RenderSystem::forEachRenderer(const std::function<void(const Renderer&)>& f) const {
    for (const auto& ref : renderers_)
        if (const Renderer* r = ref.get(); r && r->isActiveAndEnabled()) f(*r);
}

void RenderSystem::present() {
    // The rig keeps its pace under slow motion and stands while the game is paused.
    const float dt = world_.time().runningDeltaTime;
    trackVirtualCameras(dt);
    for (CameraBrain* brain : brains_) brain->apply(dt);
    updateVisibility();
}

void RenderSystem::trackVirtualCameras(float deltaTime) {
    for (VirtualCamera* camera : virtualCameras_) camera->track(deltaTime);
}

struct RenderSystem::View {
    Frustum frustum;
    LayerMask mask;
};

void RenderSystem::updateVisibility() {
    std::vector<View> views;
    views.reserve(cameras_.size());
    for (const Camera* camera : cameras_) views.push_back({camera->frustum(), camera->cullingMask});

    // By index: a visibility call may create renderers, which join the end of the list. The
    // renderers that may still be seen or still owe their invisible call are kept, in order.
    const std::uint64_t joined = world_.componentsJoined();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* renderer = renderers_[i].get();
        // An object marked for destruction gets no more calls.
        const bool live = renderer && !renderer->destroyed() && !renderer->object().destroyed();
        // Held while its visibility calls run, which may destroy it.
        std::shared_ptr<Component> held;
        if (live) updateVisibility(*renderer, views, joined, held);
        const bool keep = live && (renderer->isActiveAndEnabled() || renderer->visible_);
        if (renderer && !keep) renderer->tracked_ = false;
        if (!keep) continue;
        if (kept != i) renderers_[kept] = std::move(renderers_[i]);
        ++kept;
    }
    renderers_.resize(kept);
}

void RenderSystem::updateVisibility(Renderer& renderer, const std::vector<View>& views,
                                    std::uint64_t joined, std::shared_ptr<Component>& held) {
    // Undrawn frames need no visibility that no component hears.
    if (!framesDrawn_ && !renderer.visible_) {
        if (renderer.heardAt_ != joined) {
            renderer.heardAt_ = joined;
            renderer.heard_ = heardBy(renderer.object());
        }
        if (!renderer.heard_) return;
    }
    bool seen = false;
    if (renderer.isActiveAndEnabled()) {
        const Bounds box = renderer.bounds();
        const int layer = renderer.object().layer();
        seen = std::any_of(views.begin(), views.end(), [&](const View& v) {
            return v.mask.contains(layer) && v.frustum.intersects(box);
        });
    }
    if (seen == renderer.visible_) return;
    renderer.visible_ = seen;
    held = renderer.shared_from_this();
    sendVisibility(renderer.object(), seen);
}

}  // namespace platform
