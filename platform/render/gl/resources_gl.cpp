/*
 * Turns meshes, pictures, glyph atlases and vertex lists into OpenGL objects and owns them until
 * they are replaced or their holder is destroyed. The caches upload something the first time it is
 * asked for and hand back the same object afterwards, while the render target and shadow map are
 * rebuilt when the requested shape changes. Constructors, destructors and most methods call GL
 * directly, so a context must be current whenever they run. Many of them also leave their own
 * object bound, so callers should bind what they need afterwards. For a multisampled target the
 * order is ensure, bindForDrawing, draw, resolve, and then sampling.
 */
#include <stb/stb_image.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/render/gl/gl_internal.h"
#include "platform/render/mesh.h"
#include "platform/scene/assets.h"

namespace platform::gl {

namespace {

// Uploads an RGBA image and its mipmaps, each level half the one before through a 2 x 2 box
// filter (an odd last row or column counts twice). Made here rather than by glGenerateMipmap,
// which software renderers serve slowly the first time.
void uploadMipmapped(int width, int height, const unsigned char* image) {
    // The working copy is replaced level by level, so the caller's pixels stay untouched. The cast
    // comes first so that the product is computed in size_t and not in int. A 4 x 2 picture gives
    // levels of 4 x 2, 2 x 1 and 1 x 1.
    std::vector<unsigned char> level(image, image + static_cast<std::size_t>(width) * height * 4);
    for (int index = 0;; ++index) {
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
        // The test follows the upload so that the 1 x 1 level is sent too; a mipmapping filter
        // needs the chain complete down to it.
        if (width == 1 && height == 1) return;
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        std::vector<unsigned char> next(static_cast<std::size_t>(w) * h * 4);
        // The clamps matter once one side has shrunk to 1 while the other is still larger: at
        // height 1, row 2 * y + 1 is 1 and is read as row 0 again.
        const auto at = [&](int x, int y, int c) {
            return level[(static_cast<std::size_t>(std::min(y, height - 1)) * width +
                          std::min(x, width - 1)) *
                             4 +
                         c];
        };
        // The sums are made in int, so four bytes cannot overflow, and the + 2 rounds to nearest:
        // 10, 10, 11 and 11 add up to 42, and 44 / 4 gives 11 where 42 / 4 would give 10.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    next[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
                        static_cast<unsigned char>((at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                                    at(2 * x, 2 * y + 1, c) +
                                                    at(2 * x + 1, 2 * y + 1, c) + 2) /
                                                   4);
        // The lambda reads level, width and height by reference, so they may change only when the
        // whole next level is finished.
        level = std::move(next);
        width = w;
        height = h;
    }
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, entry] : entries_) release(entry);
}

// Frees the GL objects but leaves the entry in the map, so a caller that goes on using the map
// must erase it as well.
void MeshCache::release(Entry& e) {
    glDeleteVertexArrays(1, &e.vao);
    glDeleteBuffers(1, &e.vbo);
    glDeleteBuffers(1, &e.ibo);
}

// Leaves the mesh's vertex array bound and returns the index count for the draw call. The geometry
// is copied at the first bind only, so later edits to the same Mesh object do not reach the GPU.
// The pointer must not be null, since a mesh without an entry is read at once.
GLsizei MeshCache::bind(const std::shared_ptr<const Mesh>& mesh) {
    auto it = entries_.find(mesh.get());
    // A new mesh may reuse the address of one that is gone.
    if (it != entries_.end() && it->second.mesh.lock() != mesh) {
        // The stale entry has to go from the map too, because emplace below would keep an existing
        // entry under the same key.
        release(it->second);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        // Held weakly: the cache does not keep a mesh alive, and both the address check above and
        // collect can tell when it is gone.
        e.mesh = mesh;
        std::vector<float> interleaved;
        interleaved.reserve(mesh->vertices.size() * 8);
        for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
            const Vec3 p = mesh->vertices[i];
            // Normals and uvs may be shorter than the vertices or absent; the gaps are filled
            // here, so the buffer has eight floats for each vertex.
            const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3::up();
            const Vec2 t = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2{};
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
        }
        glGenVertexArrays(1, &e.vao);
        glBindVertexArray(e.vao);
        glGenBuffers(1, &e.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        // One vertex takes 32 bytes: position at 0, normal at 12 and uv at 24. These offsets must
        // match the order of the insert above.
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
        // The index buffer binding is stored in the bound vertex array, so this must happen while
        // e.vao is bound; bind then restores it with the vertex array alone.
        glGenBuffers(1, &e.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        e.count = static_cast<GLsizei>(mesh->indices.size());
        it = entries_.emplace(mesh.get(), e).first;
    }
    glBindVertexArray(it->second.vao);
    return it->second.count;
}

// Frees the buffers of meshes whose last owner has let go. Without this call they stay until a new
// mesh takes the same address or the cache is destroyed. The loop steps on through the iterator
// erase returns, as the erased one is no longer valid.
void MeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// The attribute pointers remember the buffer name, not its storage, so upload may reallocate the
// store without setting them again. Location 1, which MeshCache uses for normals, stays disabled
// here.
StreamBuffer::StreamBuffer() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(DrawVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
}

StreamBuffer::~StreamBuffer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

// Replaces the contents; it does not append. An empty list leaves the earlier contents in place,
// so the caller must skip its draw as well.
void StreamBuffer::upload(const std::vector<DrawVertex>& vertices) {
    if (vertices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices.size() * sizeof(DrawVertex);
    // Grown by doubling; a fresh store each frame lets the driver keep the old one in flight.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // The full capacity is allocated without data and only the used part is filled. With 1000
    // bytes held, a need of 1200 grows it to 2000 and a need of 5000 goes straight to 5000.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

TextureCache::TextureCache(std::filesystem::path folder, bool repeat)
    : folder_(std::move(folder)), repeat_(repeat) {
    // All four bytes are equal, so the pixel is opaque white on any byte order.
    const std::uint32_t pixel = 0xffffffff;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Names that failed to load share white_, so the loop passes over them and it is deleted once at
// the end.
TextureCache::~TextureCache() {
    for (auto& [name, loaded] : textures_)
        if (loaded.id != white_) glDeleteTextures(1, &loaded.id);
    glDeleteTextures(1, &white_);
}

// Returns a texture for a name given without its extension; an empty name means plain white.
// Failures are stored under their name too, so each is logged once and the disk is not tried
// again. A fresh load leaves the new texture bound on the active unit.
GLuint TextureCache::get(const std::string& name) {
    if (name.empty()) return white_;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.id;
    const std::string where = "picture \"" + name + "\" in " + folder_.filename().string() + "/";
    if (!isContentPath(name)) {
        log::warning(where + ": not a name inside the content folder: drawn white");
        textures_[name] = {white_};
        return white_;
    }
    const auto file = folder_ / (name + ".png");
    int w = 0, h = 0, channels = 0;
    // GL's rows run bottom-up.
    stbi_set_flip_vertically_on_load(1);
    // The last argument asks for four channels whatever the file holds, which is the layout
    // uploadMipmapped expects.
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        // Only chooses between the two messages; with the error_code overload a file system
        // failure does not throw.
        std::error_code ec;
        const bool exists = std::filesystem::is_regular_file(file, ec);
        log::warning(where +
                     (exists ? ": cannot be decoded (" + std::string(stbi_failure_reason()) + ")"
                             : ": not found") +
                     ": drawn white");
        textures_[name] = {white_};
        return white_;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    uploadMipmapped(w, h, pixels);
    stbi_image_free(pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating suits tiled surfaces; clamping keeps linear filtering from mixing in the opposite
    // edge.
    const GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    textures_[name] = {id, {static_cast<float>(w), static_cast<float>(h)}};
    return id;
}

// Only looks up and does not load: a name that get has not seen yet reports 1 x 1, so call get
// first.
Vec2 TextureCache::size(const std::string& name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? Vec2{1, 1} : it->second.size;
}

RenderTarget::~RenderTarget() {
    release();
}

// GL ignores the name 0 when deleting, so this also works on a target that was never built.
// Zeroing the names makes ensure see that nothing exists and keeps a later release from deleting
// names GL may have given out again.
void RenderTarget::release() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteFramebuffers(1, &msaaFbo_);
    glDeleteRenderbuffers(1, &msaaColor_);
    glDeleteRenderbuffers(1, &msaaDepth_);
    fbo_ = texture_ = depth_ = msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
}

// Can be called before each use, since it returns at once while size, depth and sample count stay
// the same. A rebuild discards the old picture and leaves one of the new framebuffers bound.
void RenderTarget::ensure(int width, int height, bool depth, int samples, bool bilinear) {
    // Counts of 1 and below all become 0, so switching between them does not cause a rebuild.
    samples = samples > 1 ? samples : 0;
    if (fbo_ && width == width_ && height == height_ && depth == hasDepth_ && samples == samples_)
        return;
    release();
    width_ = width;
    height_ = height;
    hasDepth_ = depth;
    samples_ = samples;

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLint filter = bilinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    // With multisampling, drawing and its depth test happen in the other framebuffer and resolve
    // copies colour only, so this one needs no depth.
    if (depth && !samples) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    // Attachments of one framebuffer must agree in sample count, so colour and depth both use the
    // same value here.
    if (samples) {
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glGenRenderbuffers(1, &msaaColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  msaaColor_);
        if (depth) {
            glGenRenderbuffers(1, &msaaDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                             height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      msaaDepth_);
        }
    }
}

void RenderTarget::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_ ? msaaFbo_ : fbo_);
    glViewport(0, 0, width_, height_);
}

// Must run after drawing and before the texture is sampled, or a multisampled target still shows
// its old contents. Without multisampling the drawing already went into the texture. Afterwards
// the read and draw framebuffers differ, so bind again before drawing more.
void RenderTarget::resolve() const {
    if (!msaaFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
}

void ShadowMap::ensure(int size) {
    if (fbo_ && size == size_) return;
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
    size_ = size;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A shadow sampler now returns the result of a comparison instead of a depth: lit where the
    // reference is at or below the stored value. Linear filtering can then blend neighbouring
    // results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so colour output and reading are switched off; older GL rules
    // would otherwise call the framebuffer incomplete. The setting belongs to the framebuffer and
    // is needed once per rebuild.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

void ShadowMap::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
}

// Starts this map from the depths already in source, so a clear afterwards would undo the copy.
// Both must have been through ensure with the same size, because size_ serves for both rectangles;
// a depth blit also needs matching formats and GL_NEAREST.
void ShadowMap::bindForDrawingOver(const ShadowMap& source) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    bindForDrawing();
}

GlyphTextures::~GlyphTextures() {
    for (auto& [size, id] : textures_) glDeleteTextures(1, &id);
}

// The key is the pixel size alone, so one object can serve only one font. An atlas is uploaded
// once per size, and later changes to its pixels are not picked up.
GLuint GlyphTextures::get(const FontAtlas& atlas) {
    if (auto it = textures_.find(atlas.pixelSize); it != textures_.end()) return it->second;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are packed at one byte per pixel. Under the default alignment of 4, a row 10 pixels
    // wide would be read as 12 bytes and the glyphs would come out slanted. The default is put
    // back below for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return textures_[atlas.pixelSize] = id;
}

}  // namespace platform::gl
