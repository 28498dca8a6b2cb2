#pragma once

#include <cstdint>

#include <memory>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// Something drawn in the world. Each frame, after the camera rig, it is visible when it is
// enabled on an active object and its bounds meet the frustum of an enabled camera whose culling
// mask holds its object's layer. On a change the enabled components of its object get
// onBecameVisible or onBecameInvisible, once. A new renderer starts out unseen: one in view at its
// first check gets onBecameVisible, one out of view gets nothing until it has been seen. While no
// frame is drawn, a renderer whose object has no component overriding a visibility call is not
// checked and counts as unseen.
class Renderer : public Component {
public:
    // Scene data: "enabled" (default true) and "material" (an asset name).
    template <class C>
    static void describeRenderer(Fields<C>& f) {
        f.template property<bool>("enabled", [](C& r, bool on) { r.setEnabled(on); })
            .template property<std::shared_ptr<const Material>>(
                "material",
                [](C& r, std::shared_ptr<const Material> m) { r.setSharedMaterial(std::move(m)); });
    }

    // World-space box around what it draws.
    virtual Bounds bounds() const = 0;
    // As of the latest visibility check.
    bool isVisible() const { return visible_; }

    // The material asset it was given; null when none.
    const std::shared_ptr<const Material>& sharedMaterial() const { return sharedMaterial_; }
    // Also drops the renderer's own instance.
    void setSharedMaterial(std::shared_ptr<const Material> material);
    // The renderer's own copy, made from the shared material (or a default one) on first use.
    // Changing it changes this renderer only.
    std::shared_ptr<Material> material();
    // What drawing uses: the instance once there is one, else the shared material, else the
    // default (white, "standard", opaque).
    const Material& drawnMaterial() const;

protected:
    void onEnable() override;

private:
    friend class RenderSystem;

    std::shared_ptr<const Material> sharedMaterial_;
    std::shared_ptr<Material> instance_;
    bool visible_ = false;
    bool tracked_ = false;  // in the render system's list
    // Whether a component of its object hears visibility calls, as last found while the world
    // had seen `heardAt_` components join (see World::componentsJoined).
    bool heard_ = false;
    std::uint64_t heardAt_ = ~std::uint64_t{0};
};

}  // namespace platform
