/*
 * Draws one frame with OpenGL from a list of what each camera sees. The textures that materials
 * and UI images will read are noted first, because that decides which render passes run and
 * whether the cameras can draw straight into the window. Then come the sun's shadow map, the
 * cameras in order, a copy to the window where one is needed, and last the UI and labels. GL state
 * is shared by all these steps, so each one sets what it needs and puts back culling, depth
 * testing or depth writes where later steps count on them.
 */
#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <map>
#include <set>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_internal.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/material.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_layer.h"
#include "platform/scene/content.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

using gl::Program;

// The frame count is raised before it is tested, so the first drop comes on frame 120.
constexpr int kMeshCollectInterval = 120;  // frames between drops of unused mesh buffers

// The inverse transpose of the model matrix's upper 3 x 3, for normals under any scale.
void normalMatrix(const Mat4& model, float (&out)[9]) {
    // `out` is column-major, so reading inv.at(col, row) does the transposing. A scale of 2 along
    // x gives 0.5 in the first slot, which keeps normals perpendicular to stretched surfaces.
    const Mat4 inv = model.inverse();
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = inv.at(col, row);
}

// A shadow caster as drawn: its mesh and where. Equal keys cast the same depths.
using CasterKey = std::pair<const Mesh*, std::array<float, 16>>;

// The matrix is compared by exact float values, so the slightest movement makes a new key and a
// new count of standing frames.
CasterKey keyOf(const DrawItem& caster) {
    CasterKey key{caster.mesh.get(), {}};
    std::copy(std::begin(caster.model.m), std::end(caster.model.m), key.second.begin());
    return key;
}

// Moves each channel the fraction `t` of its way to white: 0.4 with t = 0.5 becomes 0.7. Alpha is
// always 1.
Color lighten(Color c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, 1};
}

Vec3 rgb(Color c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

void setBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            // Alpha has factors of its own so that the target's coverage adds up properly: 0.5
            // drawn over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would
            // give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light weighted by the source's alpha and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

}  // namespace

// Everything the renderer keeps between frames. Its members free GL objects when destroyed, so the
// context must still be current then. Members go in reverse order of declaration, which lets
// `screen` go before `programs`, one of which it refers to.
struct GlRenderer::Impl {
    gl::Programs programs;
    gl::MeshCache meshes;
    gl::StreamBuffer geometry;
    gl::StreamBuffer lines;
    gl::TextureCache textures;
    gl::ShadowMap shadowMap;
    // The depths of the casters that stood still, drawn once; each frame's map starts as a copy
    // of it and only the other casters are drawn.
    gl::ShadowMap stillShadows;
    // A multiset, because two casters with the same mesh and matrix are two entries; when one of
    // them goes, the change is still noticed.
    std::multiset<CasterKey> stillCasters;
    // Every caster of the frame before, with the number of frames it has stood where it is.
    std::map<CasterKey, int> standingFor;
    // The light matrix the still map was drawn with. Its depths mean nothing under another one.
    Mat4 stillLightViewProjection;
    bool stillShadowsMade = false;
    gl::RenderTarget cameraTarget;
    // Render passes' own targets by name id, kept from frame to frame so that the next request for
    // the same id reuses the object.
    std::map<int, std::unique_ptr<gl::RenderTarget>> temporaries;
    std::unique_ptr<gl::ScreenDrawer> screen;
    // A vertex array with no attributes, for the full-screen triangles. Core profile GL refuses to
    // draw without one bound.
    GLuint emptyVao = 0;
    std::unique_ptr<RenderPipeline> pipeline;
    ShaderGlobals globals;
    std::string description;
    int frames = 0;
    bool cameraResolved = false;            // the camera texture holds what was drawn so far
    // This frame's cameras draw straight into the window, whose size is given.
    bool drawingToWindow = false;
    int windowWidth = 0, windowHeight = 0;
    std::set<std::string> sampledTextures;  // what this frame's materials and UI images read

    explicit Impl(Content& content) : textures(content.root() / "textures", true) {}
    // GL ignores the name 0 here, so this also holds when creation stopped before `emptyVao` was
    // made.
    ~Impl() { glDeleteVertexArrays(1, &emptyVao); }

    void drawFrame(const DrawList& list, World& world, int width, int height);
    void noteSampledTextures(const DrawList& list, const std::vector<UiDrawItem>& ui);
    void drawShadowMap(const DrawList& list);
    void drawCasters(const DrawList& list, const std::vector<const DrawItem*>& casters);
    // `sky`: the camera whose sky this one draws behind what it draws, or none.
    void drawCamera(const DrawList& list, const CameraDraw& view, const CameraDraw* sky);
    bool drawsNothing(const DrawList& list, const CameraDraw& view) const;
    // Relies on seen(), so it gives this frame's answer only after noteSampledTextures has run.
    bool canDrawToWindow(const DrawList& list, int width, int height) const;
    // Whether anything drawn this frame samples what the pass publishes.
    bool seen(const RecordedPass& pass) const {
        return passIsSeen(
            pass, [this](const std::string& name) { return sampledTextures.count(name) > 0; });
    }
    // Behind: depth-tested on the far plane, after the opaque meshes.
    void drawSky(const CameraDraw& view, bool behind);
    void drawItem(const DrawList& list, const CameraDraw& view, const DrawItem& item);
    void drawDebugLines(const DrawList& list, const CameraDraw& view);
    // `next` is the first pass not yet handled; drawCamera carries it from one call to the next so
    // that no pass runs twice.
    void runPasses(const CameraDraw& view, std::size_t& next, int upToEvent);
    void execute(const RenderCommand& command);
    void blit(const RenderCommand& command);

    GLuint textureFor(const std::string& name);
    GLuint globalTexture(const std::string& name);
    GLuint targetTexture(RenderTargetIdentifier id, int& width, int& height);
    void bindCameraTarget();
};

// Returns 0 for a target that does not exist, leaving `width` and `height` untouched. The camera's
// image may be multisampled, which a shader cannot read as an ordinary texture, so it is resolved
// first.
GLuint GlRenderer::Impl::targetTexture(RenderTargetIdentifier id, int& width, int& height) {
    if (id.kind == RenderTargetIdentifier::Kind::CameraTarget) {
        if (!cameraResolved) {
            cameraTarget.resolve();
            cameraResolved = true;
        }
        width = cameraTarget.width();
        height = cameraTarget.height();
        return cameraTarget.texture();
    }
    auto it = temporaries.find(id.nameId);
    if (id.kind != RenderTargetIdentifier::Kind::Temporary || it == temporaries.end()) return 0;
    width = it->second->width();
    height = it->second->height();
    return it->second->texture();
}

// Returns 0 when no pass has set the name, or when it points at a temporary that was never made.
// textureFor takes that as a sign to look for a file instead.
GLuint GlRenderer::Impl::globalTexture(const std::string& name) {
    const RenderTargetIdentifier id = globals.texture(name);
    if (id.kind == RenderTargetIdentifier::Kind::None) return 0;
    int w = 0, h = 0;
    return targetTexture(id, w, h);
}

GLuint GlRenderer::Impl::textureFor(const std::string& name) {
    if (name.empty()) return textures.white();
    // A global texture (a render pass's result) goes before a file of the same name.
    if (const GLuint t = globalTexture(name)) return t;
    return textures.get(name);
}

// Passes bind targets of their own, so this is called again after them to return to the cameras'
// image, be it the window or the texture.
void GlRenderer::Impl::bindCameraTarget() {
    if (!drawingToWindow) {
        cameraTarget.bindForDrawing();
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
}

// The cameras' image needs a texture of its own only when something reads it back (a pass), is
// multisampled or differs from the window in size; otherwise copying it over costs a full-screen
// pass for nothing.
bool GlRenderer::Impl::canDrawToWindow(const DrawList& list, int width, int height) const {
    // The window's framebuffer is not the multisampled target, so drawing straight into it would
    // lose the samples the settings ask for.
    if (pipeline->settings.msaaSamples > 1) return false;
    return std::all_of(list.cameras.begin(), list.cameras.end(), [&](const CameraDraw& view) {
        return view.width == width && view.height == height &&
               std::none_of(view.passes.begin(), view.passes.end(),
                            [&](const RecordedPass& pass) { return seen(pass); });
    });
}

void GlRenderer::Impl::drawFrame(const DrawList& list, World& world, int width, int height) {
    if (++frames % kMeshCollectInterval == 0) meshes.collect();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the game's meshes wind clockwise seen from the front
    // The UI is collected before anything is drawn, since its images can be what reads a pass's
    // result and so keep that pass running.
    ScreenDraw onScreen;
    for (ScreenLayer* layer : world.modulesOfKind<ScreenLayer>()) layer->addToScreen(onScreen);
    noteSampledTextures(list, onScreen.items);
    if (list.shadow.enabled) drawShadowMap(list);
    // Must follow noteSampledTextures and precede drawCamera: bindCameraTarget reads the flag and
    // the two sizes below.
    drawingToWindow = canDrawToWindow(list, width, height);
    windowWidth = width;
    windowHeight = height;
    // The first camera's sky goes behind what is drawn: into the first camera that draws
    // anything, when those before it draw nothing into the same image.
    std::size_t skyIn = 0;
    // For cameras A, B and C of one size where A and B draw nothing, `skyIn` ends at 2 and C gets
    // A's sky. The last camera is never passed over, so with at least one camera the sky is drawn
    // even if all are empty. A change of size stops the search, as the image is then allocated
    // anew.
    while (skyIn + 1 < list.cameras.size() && drawsNothing(list, list.cameras[skyIn]) &&
           list.cameras[skyIn].width == list.cameras[skyIn + 1].width &&
           list.cameras[skyIn].height == list.cameras[skyIn + 1].height)
        ++skyIn;
    for (std::size_t i = 0; i < list.cameras.size(); ++i)
        drawCamera(list, list.cameras[i], i == skyIn ? &list.cameras[0] : nullptr);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (list.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (!drawingToWindow) {
        // The resolve comes first because the copy below reads the single-sample framebuffer. That
        // also allows stretching: a 960 x 540 image fills a 1920 x 1080 window with linear
        // filtering.
        if (!cameraResolved) cameraTarget.resolve();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, cameraTarget.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, cameraTarget.width(), cameraTarget.height(), 0, 0, width, height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    screen->drawUi(onScreen.items, width, height);
    screen->drawLabels(onScreen.labels, width, height);
    glDisable(GL_BLEND);
}

// A pass is skipped when none of the names gathered here is one it publishes. Anything new that
// samples a pass's result must therefore add its name here, or the pass will not run for it.
void GlRenderer::Impl::noteSampledTextures(const DrawList& list,
                                           const std::vector<UiDrawItem>& ui) {
    sampledTextures.clear();
    for (const CameraDraw& view : list.cameras)
        for (const auto* items : {&view.opaque, &view.transparent})
            for (const DrawItem& item : *items) sampledTextures.insert(item.material->texture());
    for (const UiDrawItem& item : ui)
        if (item.kind == UiDrawItem::Kind::Image && item.color.a > 0)  // a faded panel shows none
            sampledTextures.insert(item.sprite);
}

// Depths are the nearest of all casters whatever the order, so drawing the still ones apart
// gives the same map. A caster joins the still ones once it has stood for kSettleFrames: what
// stops for a frame or two (a walker between steps, debris settling) would otherwise have the
// still map drawn again every frame.
void GlRenderer::Impl::drawShadowMap(const DrawList& list) {
    constexpr int kSettleFrames = 20;
    const int size = pipeline->settings.light.shadowMapSize;
    // Built afresh from this frame's casters, so those that went away lose their count.
    std::map<CasterKey, int> standing;
    for (const DrawItem& caster : list.shadow.casters) {
        const CasterKey key = keyOf(caster);
        const auto before = standingFor.find(key);
        // A new or moved caster starts at 1; one that counted 19 in the frame before gets 20.
        // Duplicates read the old map, not the one being filled, so they share one count instead
        // of adding to it.
        standing[key] = before == standingFor.end() ? 1 : before->second + 1;
    }
    standingFor = std::move(standing);
    // Sorts the casters against a copy of `stillCasters`, striking one entry for each match. With
    // two equal entries and three equal casters, the third counts as moving. An entry left over
    // means that a still caster moved or went, and its depths are baked into the map.
    const auto split = [&](std::vector<const DrawItem*>& moving) {
        std::multiset<CasterKey> still = stillCasters;
        for (const DrawItem& caster : list.shadow.casters)
            if (auto it = still.find(keyOf(caster)); it != still.end())
                still.erase(it);
            else
                moving.push_back(&caster);
        return still.empty();  // every still caster is still there
    };
    std::vector<const DrawItem*> moving;
    // The tests stop at the first that fails, so `moving` may be empty or only partly meaningful
    // when this is false. That does no harm, as it is then filled again below.
    const bool stillHold =
        stillShadowsMade && stillShadows.size() == size && split(moving) &&
        std::equal(std::begin(stillLightViewProjection.m), std::end(stillLightViewProjection.m),
                   std::begin(list.shadow.lightViewProjection.m));
    // Made again when a still caster moved or went, the light box changed, or a moving caster
    // has settled.
    const bool settled = std::any_of(moving.begin(), moving.end(), [&](const DrawItem* c) {
        // Equality, not >=, since the count rises by one a frame: a caster triggers this once for
        // each time it comes to rest.
        return standingFor[keyOf(*c)] == kSettleFrames;
    });
    if (!stillHold || settled) {
        std::vector<const DrawItem*> still;
        stillCasters.clear();
        // On the first frame all counts are 1, so the still map is cleared and left empty and
        // every caster is drawn as moving. On the twentieth frame those that never moved go over
        // to it together.
        for (const DrawItem& caster : list.shadow.casters)
            if (const CasterKey key = keyOf(caster); standingFor[key] >= kSettleFrames) {
                still.push_back(&caster);
                stillCasters.insert(key);
            }
        stillShadows.ensure(size);
        stillShadows.bindForDrawing();
        // glClear leaves the depths alone while depth writes are off, so the mask has to be set
        // first.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawCasters(list, still);
        stillLightViewProjection = list.shadow.lightViewProjection;
        stillShadowsMade = true;
        // The still set has just changed, so the earlier split no longer holds. Without a new one,
        // settled casters would be drawn a second time.
        moving.clear();
        split(moving);
    }

    shadowMap.ensure(size);
    glDepthMask(GL_TRUE);
    // Both maps have the same size here: either the check above found the still map to be of
    // `size`, or it was just allocated so.
    shadowMap.bindForDrawingOver(stillShadows);
    drawCasters(list, moving);
}

// Draws into whichever depth map the caller has bound, which lets the still and the moving casters
// share this code.
void GlRenderer::Impl::drawCasters(const DrawList& list,
                                   const std::vector<const DrawItem*>& casters) {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Both sides cast, so open shapes (discs, planes) have shadows too; the slope-scaled offset
    // keeps lit faces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glDisable(GL_CULL_FACE);
    const Program& p = *programs.depth;
    p.use();
    p.set("uLightViewProjection", list.shadow.lightViewProjection);
    for (const DrawItem* caster : casters) {
        p.set("uModel", caster->model);
        const GLsizei count = meshes.bind(caster->mesh);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Culling goes back on because drawFrame enables it only at the start and the opaque meshes
    // rely on it.
    glEnable(GL_CULL_FACE);
}

// Debug lines belong to the whole list and are drawn by every camera, so a single line makes each
// camera count as drawing something.
bool GlRenderer::Impl::drawsNothing(const DrawList& list, const CameraDraw& view) const {
    return view.opaque.empty() && view.transparent.empty() && list.debugLines.empty() &&
           std::none_of(view.passes.begin(), view.passes.end(),
                        [&](const RecordedPass& pass) { return seen(pass); });
}

// Cameras draw in order into one image, each over what is there, with the first one's sky behind
// them all.
void GlRenderer::Impl::drawCamera(const DrawList& list, const CameraDraw& view,
                                  const CameraDraw* sky) {
    if (!drawingToWindow)
        cameraTarget.ensure(view.width, view.height, true, pipeline->settings.msaaSamples, true);
    cameraResolved = false;
    bindCameraTarget();
    glDepthMask(GL_TRUE);
    // Only depth is cleared. Colour stays, so a later camera draws over the earlier ones without
    // being hidden by their depths.
    glClear(GL_DEPTH_BUFFER_BIT);
    // The buffer holds one camera's geometry at a time; the items' `first` and `count` are
    // positions in this upload.
    geometry.upload(view.geometry);

    // The sky goes behind the opaque meshes, after them, so what they cover is never shaded
    // twice; before them only when a pass would see the image in between.
    const bool skyFirst =
        sky && std::any_of(view.passes.begin(), view.passes.end(), [&](const RecordedPass& pass) {
            // Passes that nobody reads are left out, as runPasses does not draw them and they
            // cannot see the image without its sky.
            return static_cast<int>(pass.event) <=
                       static_cast<int>(RenderPassEvent::BeforeRenderingOpaques) &&
                   seen(pass);
        });
    if (skyFirst) drawSky(*sky, false);
    std::size_t next = 0;
    runPasses(view, next, static_cast<int>(RenderPassEvent::BeforeRenderingOpaques));
    glEnable(GL_DEPTH_TEST);
    // The sky needs LEQUAL: it lies at depth 1, the value the buffer was cleared to, and would
    // fail a strict LESS everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    for (const DrawItem& item : view.opaque) drawItem(list, view, item);
    if (sky && !skyFirst) drawSky(*sky, true);
    runPasses(view, next, static_cast<int>(RenderPassEvent::BeforeRenderingTransparents));

    glEnable(GL_DEPTH_TEST);
    // Transparent meshes are still hidden by opaque ones, but write no depth, so one does not cut
    // out another that is drawn after it behind it.
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : view.transparent) drawItem(list, view, item);
    glDepthMask(GL_TRUE);
    // Stops just short of AfterRendering, so passes from that event on come after the debug lines
    // and have them in the image.
    runPasses(view, next, static_cast<int>(RenderPassEvent::AfterRendering) - 1);

    drawDebugLines(list, view);
    runPasses(view, next, std::numeric_limits<int>::max());
}

// Covers the whole image with one triangle. With `behind` set, only pixels no opaque mesh has
// covered pass the depth test; otherwise the test is off and everything is painted.
void GlRenderer::Impl::drawSky(const CameraDraw& view, bool behind) {
    if (behind) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    // The sky must leave no depth of its own, whichever way it is drawn.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    const Program& p = *programs.sky;
    p.use();
    p.set("uDepth", 1.0f);
    p.set("uBottom", view.background);
    p.set("uTop", lighten(view.background, pipeline->settings.skyGradient));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::Impl::drawItem(const DrawList& list, const CameraDraw& view,
                                const DrawItem& item) {
    const Material& material = *item.material;
    setBlend(material.blendMode());
    const Mat4 viewProjection = view.projection * view.view;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureFor(material.texture()));

    // An item without a mesh is a run of vertices in the camera's uploaded geometry. It has no
    // model matrix set and takes no light.
    if (!item.mesh) {
        glDisable(GL_CULL_FACE);  // strips and sprites show both sides
        const Program& p = *programs.geometry;
        p.use();
        p.setInt("uMainTex", 0);
        p.set("uViewProjection", viewProjection);
        geometry.bind();
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.first),
                     static_cast<GLsizei>(item.count));
        glEnable(GL_CULL_FACE);
        return;
    }

    // Any shader name other than "unlit" is lit. Among the lit ones, a program without a texture
    // lookup serves materials that have no picture.
    const bool lit = material.shader() != "unlit";
    const Program& p = !lit                          ? *programs.unlit
                       : material.texture().empty() ? *programs.lit
                                                    : *programs.litTextured;
    p.use();
    p.setInt("uMainTex", 0);
    p.set("uViewProjection", viewProjection);
    p.set("uModel", item.model);
    float normals[9];
    normalMatrix(item.model, normals);
    p.setMat3("uNormalMatrix", normals);
    p.set("uColor", material.color());
    const Vec4 scale = material.getVector("_mainTextureScale");
    p.set("uMainTexScale", Vec2{scale.x, scale.y});
    if (lit) {
        const RenderSettings& s = pipeline->settings;
        p.set("uLightDirection", list.lightDirection);
        p.set("uLightColor", rgb(s.light.color, s.light.intensity));
        p.set("uAmbientSky", rgb(s.ambientSky));
        p.set("uAmbientGround", rgb(s.ambientGround));
        p.set("uCameraPosition", view.position);
        // The shadow map is bound below even when shadows are off and may then be stale or absent;
        // this switch tells the shader so.
        p.set("uShadowsOn", list.shadow.enabled ? 1.0f : 0.0f);
        p.set("uShadowStrength", s.light.shadowStrength);
        p.set("uLightViewProjection", list.shadow.lightViewProjection);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap.texture());
        p.setInt("uShadowMap", 1);
        // Unit 0 is made active again, since the rest of the drawing binds its pictures there.
        glActiveTexture(GL_TEXTURE0);
    }
    const GLsizei count = meshes.bind(item.mesh);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::Impl::drawDebugLines(const DrawList& list, const CameraDraw& view) {
    if (list.debugLines.empty()) return;
    // Over everything, so rays inside walls still show.
    glDisable(GL_DEPTH_TEST);
    setBlend(BlendMode::Opaque);
    const Program& p = *programs.geometry;
    p.use();
    p.set("uViewProjection", view.projection * view.view);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.white());
    p.setInt("uMainTex", 0);
    // Has its own buffer, so the camera's geometry is not overwritten. The count passed to the
    // draw is in vertices, two to a line.
    lines.upload(list.debugLines);
    lines.bind();
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(list.debugLines.size()));
    glEnable(GL_DEPTH_TEST);
}

// Runs the passes from `next` on whose event is at most `upToEvent`. It stops at the first later
// one, so the passes must be ordered by event: a late one placed early would hold back those
// behind it.
void GlRenderer::Impl::runPasses(const CameraDraw& view, std::size_t& next, int upToEvent) {
    bool ran = false;
    for (; next < view.passes.size() && static_cast<int>(view.passes[next].event) <= upToEvent;
         ++next) {
        const RecordedPass& pass = view.passes[next];
        // A pass whose pictures nobody reads this frame only keeps its global values.
        if (!seen(pass)) {
            for (const RenderCommand& command : pass.commands)
                if (command.kind == RenderCommand::Kind::SetGlobalFloat ||
                    command.kind == RenderCommand::Kind::SetGlobalTexture)
                    globals.apply(command);
            continue;
        }
        for (const RenderCommand& command : pass.commands) execute(command);
        ran = true;
    }
    // Passes that only set globals bind nothing, so there is no state to put back after them.
    if (!ran) return;
    bindCameraTarget();
    // blit() turns culling off and leaves it so; it is restored once here for all the passes that
    // ran.
    glEnable(GL_CULL_FACE);
}

void GlRenderer::Impl::execute(const RenderCommand& command) {
    switch (command.kind) {
        case RenderCommand::Kind::GetTemporaryRT: {
            // A reference to the map's slot, so the target made on first use stays there for later
            // frames.
            auto& target = temporaries[command.nameId];
            if (!target) target = std::make_unique<gl::RenderTarget>();
            const RenderTextureDescriptor& d = command.descriptor;
            // Sizes are kept to at least 1, as a pass that halves its size repeatedly would reach
            // 0: 1 / 2 is 0 in whole numbers. The 1 after the depth flag means no multisampling.
            target->ensure(std::max(1, d.width), std::max(1, d.height), d.depthBufferBits > 0, 1,
                           d.filterMode == FilterMode::Bilinear);
            break;
        }
        case RenderCommand::Kind::SetGlobalFloat:
        case RenderCommand::Kind::SetGlobalTexture:
            globals.apply(command);
            break;
        case RenderCommand::Kind::Blit:
            blit(command);
            break;
    }
}

// Draws the source over the destination through the material's shader. A source or destination
// that does not exist makes the command do nothing.
void GlRenderer::Impl::blit(const RenderCommand& command) {
    int sourceWidth = 0, sourceHeight = 0;
    const GLuint source = targetTexture(command.source, sourceWidth, sourceHeight);
    if (!source) return;
    if (command.destination.kind == RenderTargetIdentifier::Kind::CameraTarget) {
        bindCameraTarget();
        // What was resolved before is out of date once this draws into the camera's image.
        cameraResolved = false;
    } else if (auto it = temporaries.find(command.destination.nameId);
               it != temporaries.end() &&
               command.destination.kind == RenderTargetIdentifier::Kind::Temporary) {
        it->second->bindForDrawing();
    } else {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const Material* material = command.material.get();
    const Program& p = material && material->shader() == "blur" ? *programs.blur : *programs.copy;
    p.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    p.setInt("_MainTex", 0);
    // Holds 1/width, 1/height, width, height of the source: a 640 x 360 picture gives (1/640,
    // 1/360, 640, 360), so a shader can step by whole pixels.
    p.set("_MainTex_TexelSize",
          Vec4{1.0f / static_cast<float>(sourceWidth), 1.0f / static_cast<float>(sourceHeight),
               static_cast<float>(sourceWidth), static_cast<float>(sourceHeight)});
    // Globals go first so that a material's value of the same name wins. Names the program lacks
    // are skipped by set().
    for (const auto& [id, value] : globals.floats()) p.set(shaderPropertyName(id), value);
    if (material) {
        for (const auto& [name, value] : material->floats()) p.set(name, value);
        for (const auto& [name, value] : material->vectors()) p.set(name, value);
    }
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
}

std::unique_ptr<GlRenderer> GlRenderer::create(Content& content, bool openGlEs,
                                               std::string& error) {
    auto impl = std::make_unique<Impl>(content);
    if (!impl->programs.build(openGlEs ? gl::Dialect::Es300 : gl::Dialect::Core330, error))
        return nullptr;
    glGenVertexArrays(1, &impl->emptyVao);
    impl->pipeline = RenderPipeline::load(content);
    // A plain pointer is enough for the callback: Impl stays at the same heap address when its
    // unique_ptr is moved, and it owns the drawer that holds the callback.
    Impl* self = impl.get();
    impl->screen = std::make_unique<gl::ScreenDrawer>(
        *impl->programs.screen, content.root(),
        [self](const std::string& name) { return self->globalTexture(name); });
    const auto text = [](GLenum name) {
        // glGetString returns null on an error, which must not reach std::string.
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    impl->description = text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete; unique_ptr could not delete it from the header's forward
// declaration.
GlRenderer::~GlRenderer() = default;

RenderPipeline& GlRenderer::pipeline() {
    return *impl_->pipeline;
}

std::string GlRenderer::description() const {
    return impl_->description;
}

double GlRenderer::draw(World& world, int width, int height) {
    const auto started = std::chrono::steady_clock::now();
    if (auto* system = world.module<RenderSystem>()) system->setFramesDrawn();
    const DrawList list = buildDrawList(world, *impl_->pipeline);
    // Taken before drawFrame, so the result covers building the list but none of the drawing.
    const double planned =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    impl_->drawFrame(list, world, width, height);
    return planned;
}

std::vector<std::uint8_t> GlRenderer::readPixels(int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows must follow each other without padding, since the flip below takes each to be exactly
    // width * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps rows from the outside in. With a height of 5 it swaps 0 with 4 and 1 with 3, and the
    // middle row stays where it is.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return pixels;
}

}  // namespace platform
