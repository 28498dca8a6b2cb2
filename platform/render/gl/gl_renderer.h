#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Content;
class RenderPipeline;
class World;

// Draws a world with OpenGL ES 3.0 (or desktop GL 3.3 core, with the same shaders): the sun's
// shadow map; per camera, in order, the sky (first camera only), opaque meshes, transparent
// meshes, lines and particles, the render passes at their points and the development view; then
// the UI canvases and the overlay's labels. Only the window uses it; headless runs draw nothing.
class GlRenderer {
public:
    // Needs the window's context to be current. Null with `error` set when the shaders do not
    // build on it.
    static std::unique_ptr<GlRenderer> create(Content& content, bool openGlEs, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    RenderPipeline& pipeline();
    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)": what the context is.
    std::string description() const;

    // Draws the world's latest frame into the window's framebuffer of `width` x `height`
    // pixels. Returns the seconds spent working out what to draw, before any GL call.
    double draw(World& world, int width, int height);
    // The window's image as drawn: RGBA, rows from the top.
    std::vector<std::uint8_t> readPixels(int width, int height) const;

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
