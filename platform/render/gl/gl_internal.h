#pragma once

// Shared by the GL backend's files only: the one place (with them) that sees GL.

// WebGL 2 is OpenGL ES 3.0: the browser build links the ES 3 entry points directly.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_border.h"

namespace platform {

struct Mesh;
struct FontAtlas;
class Font;
struct OverlayLabel;
struct UiDrawItem;

namespace gl {

// The GLSL dialect of the context: the same sources run on both after their prefix.
enum class Dialect { Es300, Core330 };

// A linked program and the locations of its uniforms, looked up by name once.
class Program {
public:
    // Null (with `error` set) when the sources do not compile or link.
    static std::unique_ptr<Program> build(Dialect dialect, std::string_view vertex,
                                          std::string_view fragment, std::string& error);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void use() const { glUseProgram(id_); }
    // -1 for names the program does not use.
    GLint location(const std::string& name) const;

    void set(const std::string& name, float v) const;
    void set(const std::string& name, Vec2 v) const;
    void set(const std::string& name, Vec3 v) const;
    void set(const std::string& name, Vec4 v) const;
    void set(const std::string& name, Color c) const;
    void set(const std::string& name, const Mat4& m) const;
    void setInt(const std::string& name, int v) const;
    void setMat3(const std::string& name, const float (&m)[9]) const;

private:
    explicit Program(GLuint id);
    GLuint id_;
    std::map<std::string, GLint, std::less<>> locations_;
};

// The programs the renderer draws with.
struct Programs {
    std::unique_ptr<Program> lit;          // meshes: sun, shadow, ambient
    std::unique_ptr<Program> litTextured;  // the same, times the material's picture
    std::unique_ptr<Program> unlit;     // meshes: colour and texture only
    std::unique_ptr<Program> geometry;  // built geometry: vertex colour and texture
    std::unique_ptr<Program> depth;     // the shadow map
    std::unique_ptr<Program> sky;       // the background gradient
    std::unique_ptr<Program> copy;      // full-screen copies
    std::unique_ptr<Program> blur;      // full-screen copies that blur by "_offset"
    std::unique_ptr<Program> screen;    // UI pictures, texts and overlay labels

    bool build(Dialect dialect, std::string& error);
};

// Vertex buffers for meshes, made on first sight and dropped once the mesh is gone.
class MeshCache {
public:
    ~MeshCache();
    // Binds the mesh's vertex array; returns its index count.
    GLsizei bind(const std::shared_ptr<const Mesh>& mesh);
    // Drops the buffers of meshes nobody holds any more.
    void collect();

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    static void release(Entry& e);
    std::map<const Mesh*, Entry> entries_;
};

// Geometry built each frame, streamed into one buffer.
class StreamBuffer {
public:
    StreamBuffer();
    ~StreamBuffer();
    void upload(const std::vector<DrawVertex>& vertices);
    void bind() const { glBindVertexArray(vao_); }

private:
    GLuint vao_ = 0, vbo_ = 0;
    std::size_t capacity_ = 0;
};

// Pictures by name from a folder (NAME.png, RGBA, mipmapped; repeating for surfaces, clamped
// for UI sprites); a white one stands in for a missing name.
class TextureCache {
public:
    TextureCache(std::filesystem::path folder, bool repeat);
    ~TextureCache();
    GLuint get(const std::string& name);
    GLuint white() const { return white_; }
    // The picture's size in pixels once got; 1 x 1 for the white one.
    Vec2 size(const std::string& name) const;
    const std::filesystem::path& folder() const { return folder_; }

private:
    struct Loaded {
        GLuint id = 0;
        Vec2 size{1, 1};
    };
    std::filesystem::path folder_;
    bool repeat_;
    std::map<std::string, Loaded, std::less<>> textures_;
    GLuint white_ = 0;
};

// A colour texture with its framebuffer, optionally with depth, and a multisampled twin to draw
// into that resolves into it.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)allocates when the size or the samples change.
    void ensure(int width, int height, bool depth, int samples, bool bilinear);
    // Binds the framebuffer to draw into (the multisampled one when there is one).
    void bindForDrawing() const;
    // Copies the multisampled image into the texture; nothing without multisampling.
    void resolve() const;
    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();
    GLuint fbo_ = 0, texture_ = 0, depth_ = 0;
    GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool hasDepth_ = false;
};

// The sun's depth map, compared in the shader (sampler2DShadow).
class ShadowMap {
public:
    ~ShadowMap();
    void ensure(int size);
    void bindForDrawing() const;
    // Binds it for drawing over a copy of the depths in `source`, a map of the same size.
    void bindForDrawingOver(const ShadowMap& source) const;
    GLuint texture() const { return texture_; }
    int size() const { return size_; }

private:
    GLuint fbo_ = 0, texture_ = 0;
    int size_ = 0;
};

// One-channel glyph atlases, uploaded once per size.
class GlyphTextures {
public:
    ~GlyphTextures();
    GLuint get(const FontAtlas& atlas);

private:
    std::map<int, GLuint> textures_;
};

// Draws in screen pixels over the finished scene: the UI canvases' images and texts, then the
// overlay's labels (each over a soft shadow). Fonts are DejaVu Sans unless a text names one in
// content/fonts/.
class ScreenDrawer {
public:
    // `globalTexture` gives the texture a render pass published under a name, or 0.
    ScreenDrawer(const Program& program, std::filesystem::path contentRoot,
                 std::function<GLuint(const std::string&)> globalTexture);
    ~ScreenDrawer();

    void drawUi(const std::vector<UiDrawItem>& items, int width, int height);
    void drawLabels(const std::vector<OverlayLabel>& labels, int width, int height);

private:
    Font* font(const std::string& name);
    void begin(int width, int height);
    void draw(const std::vector<DrawVertex>& vertices, GLuint texture, bool coverage);
    // Switches the scissor to `box` (pixels from the bottom-left) or off; `clipping` is its state.
    static void clip(const std::optional<Rect>& box, bool& clipping);
    // Glyph quads for one label, its lines placed by `align` (0 left/top, 0.5 centre, 1
    // right/bottom) in `box` (pixels from the top-left).
    void appendText(Font& face, const std::string& text, int pixelSize, const Rect& box, Vec2 align,
                    Color color, std::vector<DrawVertex>& out);

    const Program& program_;
    std::filesystem::path contentRoot_;
    std::function<GLuint(const std::string&)> globalTexture_;
    StreamBuffer buffer_;
    // Nine-slice borders of the UI pictures, read with them.
    const SpriteBorder& border(const std::string& sprite);

    TextureCache sprites_;
    std::map<std::string, SpriteBorder, std::less<>> borders_;
    GlyphTextures glyphs_;                                             // of the default face
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts_;  // "" is the default
    std::map<std::string, std::unique_ptr<GlyphTextures>, std::less<>> namedGlyphs_;
};

}  // namespace gl
}  // namespace platform
