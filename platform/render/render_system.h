#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/world_module.h"

namespace platform {

class Camera;
class Component;
class CameraBrain;
class Renderer;
class VirtualCamera;
class World;

// The world's cameras, camera rig and renderers. Once per frame, after animation: every enabled
// virtual camera tracks its targets, then every camera brain shows its live virtual camera, then
// visibility is worked out from the cameras' frustums (see Renderer): for every renderer once
// frames are drawn, and while none is (headless) only for those whose objects have a component
// that overrides a visibility call. The components add
// themselves, so a world gets this module when its first camera or renderer is enabled.
class RenderSystem final : public WorldModule {
public:
    explicit RenderSystem(World& world) : world_(world) {}
    // The world's render system, one of the modules the world is made with.
    static RenderSystem& of(World& world);

    void present() override;

    // Enabled cameras on active objects, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    Camera* mainCamera() const;
    // The enabled virtual camera of highest priority; among equals the most recently enabled.
    VirtualCamera* liveVirtualCamera() const;
    // Renderers enabled on active objects, in the order they were enabled.
    std::vector<Renderer*> renderers() const;
    // Calls `f` on each of renderers() in turn, without making the list.
    void forEachRenderer(const std::function<void(const Renderer&)>& f) const;
    // Shakes every camera brain (see CameraBrain::shake).
    void shakeCameras(float amplitude, float seconds, float frequency);
    // Frames of this world are drawn: every renderer's visibility is kept from the next frame
    // on, for drawing and for descriptions of what the camera shows.
    void setFramesDrawn() { framesDrawn_ = true; }

private:
    friend class Camera;
    friend class CameraBrain;
    friend class Renderer;
    friend class VirtualCamera;

    void add(Camera& camera);
    void remove(Camera& camera);
    std::uint64_t add(VirtualCamera& camera);  // gives its activation order
    void remove(VirtualCamera& camera);
    void add(CameraBrain& brain);
    void remove(CameraBrain& brain);
    void track(Renderer& renderer);

    struct View;  // a camera's frustum and culling mask
    void trackVirtualCameras(float deltaTime);
    void updateVisibility();
    void updateVisibility(Renderer& renderer, const std::vector<View>& views,
                          std::uint64_t joined, std::shared_ptr<Component>& held);

    World& world_;
    // Components leave these lists when disabled, so the pointers never dangle.
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtualCameras_;
    std::vector<CameraBrain*> brains_;
    // Renderers stay listed while disabled until their invisible call has gone out.
    std::vector<Ref<Renderer>> renderers_;
    std::uint64_t activations_ = 0;
    bool framesDrawn_ = false;
};

}  // namespace platform
