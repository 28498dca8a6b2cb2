/*
 * Settles which material a renderer draws with and enters it in the world's render system when it
 * is enabled.
 */
#include "platform/render/renderer.h"

#include "platform/render/render_system.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

const Material& defaultMaterial() {
    static const Material material;
    return material;
}

}  // namespace

void Renderer::onEnable() {
    // track() ignores a renderer still listed, so disabling and re-enabling it between two
    // visibility checks doesn't list it twice.
    RenderSystem::of(world()).track(*this);
}

void Renderer::setSharedMaterial(std::shared_ptr<const Material> material) {
    sharedMaterial_ = std::move(material);
    // drawnMaterial() prefers the instance, so a kept one would hide the new material.
    instance_.reset();
}

std::shared_ptr<Material> Renderer::material() {
    if (!instance_)
        instance_ =
            std::make_shared<Material>(sharedMaterial_ ? *sharedMaterial_ : defaultMaterial());
    return instance_;
}

const Material& Renderer::drawnMaterial() const {
    if (instance_) return *instance_;
    return sharedMaterial_ ? *sharedMaterial_ : defaultMaterial();
}

}  // namespace platform
