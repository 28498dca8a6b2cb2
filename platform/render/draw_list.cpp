/*
 * Turns the world's renderers and cameras into plain lists of what to draw. buildDrawList() groups
 * the renderers by kind and works out mesh placement and shadow casters once; then for each camera
 * a CameraPlanner filters them, builds line and particle triangles into that view's geometry, and
 * files the items as opaque or transparent. The pipeline then supplies the view's passes, and
 * debug lines come last. The list holds raw pointers to materials and cameras, so these must
 * outlive it, while meshes are shared.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/render_system.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

const Color kColliderOutline{0.55f, 0.85f, 1.0f, 1};  // apart from the game's green rays

void appendTriangle(std::vector<DrawVertex>& out, const DrawVertex& a, const DrawVertex& b,
                    const DrawVertex& c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// Two triangles over the corners in order round the quad.
void appendQuad(std::vector<DrawVertex>& out, const DrawVertex (&q)[4]) {
    appendTriangle(out, q[0], q[1], q[2]);
    appendTriangle(out, q[0], q[2], q[3]);
}

// The box that holds every opaque mesh, in the light's axes: what the shadow map covers.
ShadowDraw planShadow(const std::vector<DrawItem>& casters, const std::vector<Bounds>& boxes,
                      Vec3 lightDirection) {
    ShadowDraw shadow;
    if (boxes.empty()) return shadow;
    // The light has a direction but no place, so its axes sit at the world origin and the box
    // found below supplies the position.
    const Mat4 lightView =
        Mat4::trs(Vec3::zero(), Quat::lookRotation(lightDirection), Vec3::one()).inverse();
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const Bounds& b : boxes)
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of `corner` choose max or min per axis: 5 is binary 101, giving max
            // x, min y, max z. All eight are needed because a box turned into the light's axes can
            // have its extremes at any corner.
            const Vec3 p{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                         corner & 4 ? b.max().z : b.min().z};
            const Vec3 q = lightView.multiplyPoint(p);
            lo = componentMin(lo, q);
            hi = componentMax(hi, q);
        }
    // A margin so that nothing sits on the map's edge or its far plane.
    lo -= Vec3{0.5f, 0.5f, 1};
    // It also gives a flat box a size above zero on each axis, which orthographic() divides by.
    hi += Vec3{0.5f, 0.5f, 1};
    shadow.enabled = true;
    shadow.lightViewProjection = orthographic(lo, hi) * lightView;
    shadow.casters = casters;
    return shadow;
}

// Fills one CameraDraw. It keeps references to the camera and the view, so neither may move while
// it is in use, and finish() must come after the last add.
class CameraPlanner {
public:
    CameraPlanner(const Camera& camera, CameraDraw& out) : camera_(camera), out_(out) {
        frustum_ = camera.frustum();
        position_ = camera.object().position();
        forward_ = camera.object().forward();
    }

    bool sees(const Renderer& r) const {
        return camera_.cullingMask.contains(r.object().layer()) && frustum_.intersects(r.bounds());
    }

    void addMesh(const MeshRenderer& r, std::shared_ptr<const Mesh> mesh, const Mat4& model) {
        DrawItem item;
        item.material = &r.drawnMaterial();
        item.mesh = std::move(mesh);
        item.model = model;
        item.depth = depthOf(r.bounds().center);
        list(*item.material).push_back(std::move(item));
    }

    void addLine(const LineRenderer& r) {
        addGeometry(r, [&](std::vector<DrawVertex>& g) { appendLineStrip(r, position_, g); });
    }

    void addParticles(const ParticleSystem& r) {
        const Quat rotation = camera_.object().rotation();
        addGeometry(r, [&](std::vector<DrawVertex>& g) {
            appendParticleQuads(r, rotation * Vec3::right(), rotation * Vec3::up(), g);
        });
    }

    void finish() {
        // Nearest first lets the depth test reject hidden pixels early. Sorting moves only the
        // items, so their ranges into `geometry` stay right.
        std::sort(out_.opaque.begin(), out_.opaque.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
        // Blending needs the farther surface drawn first. The stable sort keeps equal depths in
        // the order added: meshes, then lines, then particles.
        std::stable_sort(out_.transparent.begin(), out_.transparent.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    }

private:
    template <class Build>
    void addGeometry(const Renderer& r, Build build) {
        DrawItem item;
        item.material = &r.drawnMaterial();
        // The item records its vertices as a range of indices, since the shared vector may
        // reallocate as it grows: with 12 vertices already there, a line of two segments gets
        // first 12 and count 12.
        item.first = static_cast<std::uint32_t>(out_.geometry.size());
        build(out_.geometry);
        item.count = static_cast<std::uint32_t>(out_.geometry.size()) - item.first;
        // Nothing was appended, as for a line with one point or a system with no visible
        // particles, so there is no range to draw.
        if (item.count == 0) return;
        item.depth = depthOf(r.bounds().center);
        list(*item.material).push_back(std::move(item));
    }

    std::vector<DrawItem>& list(const Material& m) {
        return m.blendMode() == BlendMode::Opaque ? out_.opaque : out_.transparent;
    }

    // Distance along the view direction, not straight to the camera, and negative behind it; this
    // takes forward_ to be of unit length.
    float depthOf(Vec3 p) const { return dot(p - position_, forward_); }

    const Camera& camera_;
    CameraDraw& out_;
    Frustum frustum_;
    Vec3 position_;
    Vec3 forward_;
};

void appendDebugLines(World& world, std::vector<DrawVertex>& out) {
    auto* debug = world.module<DebugDraw>();
    if (!debug || !debug->enabled()) return;
    for (const DebugRay& ray : debug->rays()) {
        out.push_back({ray.origin, {}, ray.color});
        out.push_back({ray.origin + ray.direction, {}, ray.color});
    }
    for (const LineSegment& s : colliderOutlines(world)) {
        out.push_back({s.from, {}, kColliderOutline});
        out.push_back({s.to, {}, kColliderOutline});
    }
}

}  // namespace

// Maps `lo` to -1 and `hi` to 1 on each axis: for 2 to 6 the size is 4, the scale 0.5 and the
// offset -2, so 2 gives -1 and 6 gives 1. The two must differ on each axis.
Mat4 orthographic(Vec3 lo, Vec3 hi) {
    Mat4 m = Mat4::identity();
    const Vec3 size = hi - lo;
    for (int axis = 0; axis < 3; ++axis) {
        m.at(axis, axis) = 2 / size[axis];
        m.at(axis, 3) = -(hi[axis] + lo[axis]) / size[axis];
    }
    return m;
}

void appendLineStrip(const LineRenderer& line, Vec3 cameraPosition, std::vector<DrawVertex>& out) {
    const auto& points = line.positions();
    if (points.size() < 2) return;
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += distance(points[i - 1], points[i]);
    // All points coincide, so `total` could not divide the texture coordinates below.
    if (total <= 0) return;
    const Material& material = line.drawnMaterial();
    const float repeats = material.getVector("_mainTextureScale").x;
    const Color color = material.color();
    const float half = line.width * 0.5f;

    float travelled = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec3 a = points[i - 1], b = points[i];
        const float length = distance(a, b);
        if (length <= 0) continue;
        // Across the segment and across the view, so the strip shows its full width.
        const Vec3 along = (b - a) / length;
        Vec3 side = normalize(cross(along, cameraPosition - (a + b) * 0.5f));
        // The cross product vanishes when the camera lies on the segment's own line, so world up
        // gives a direction instead.
        if (side == Vec3::zero()) side = normalize(cross(along, Vec3::up()));
        side *= half;
        // With 2 repeats over segments of length 1 and 3, u runs 0 to 0.5 and then 0.5 to 2, so
        // the texture meets at the joint and keeps its scale.
        const float u0 = repeats * travelled / total;
        travelled += length;
        const float u1 = repeats * travelled / total;
        appendQuad(out, {{a - side, {u0, 0}, color},
                         {a + side, {u0, 1}, color},
                         {b + side, {u1, 1}, color},
                         {b - side, {u1, 0}, color}});
    }
}

void appendParticleQuads(const ParticleSystem& system, Vec3 cameraRight, Vec3 cameraUp,
                         std::vector<DrawVertex>& out) {
    // Replacing the axes ahead of the loop lets flat systems share the rotation and sizing below.
    if (system.renderMode == ParticleRenderMode::Horizontal) {
        cameraRight = Vec3::right();
        cameraUp = Vec3::forward();
    }
    const Color tint = system.drawnMaterial().color();
    for (const Particle& p : system.particles()) {
        const float size = system.sizeOf(p);
        if (size <= 0) continue;
        const Color c = system.colorOf(p);
        const Color color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        const float angle = p.rotation * kDeg2Rad;
        const float cs = std::cos(angle), sn = std::sin(angle);
        // Turns the two axes together: at 90 degrees right becomes the old up, and up the old
        // left. Size 2 with aspect 1.5 gives a quad 3 wide and 2 high, since `aspect` acts on the
        // width alone.
        const Vec3 right = (cameraRight * cs + cameraUp * sn) * (size * system.aspect * 0.5f);
        const Vec3 up = (cameraUp * cs - cameraRight * sn) * (size * 0.5f);
        appendQuad(out, {{p.position - right - up, {0, 0}, color},
                         {p.position - right + up, {0, 1}, color},
                         {p.position + right + up, {1, 1}, color},
                         {p.position + right - up, {1, 0}, color}});
    }
}

DrawList buildDrawList(World& world, RenderPipeline& pipeline) {
    DrawList list;
    const RenderSettings& settings = pipeline.settings;
    list.lightDirection = normalize(settings.light.direction());
    auto* system = world.module<RenderSystem>();
    if (!system) return list;

    // Meshes are placed once, whichever cameras see them.
    struct Placed {
        const MeshRenderer* renderer;
        std::shared_ptr<const Mesh> mesh;
        Mat4 model;
    };
    std::vector<Placed> meshes;
    std::vector<const LineRenderer*> lines;
    std::vector<const ParticleSystem*> particles;
    std::vector<DrawItem> casters;
    std::vector<Bounds> shadowBoxes;
    for (Renderer* r : system->renderers()) {
        if (const auto* mesh = r->as<MeshRenderer>()) {
            const auto* filter = mesh->getComponent<MeshFilter>();
            // Meshes without triangles are left out before they can count towards the shadow box.
            if (!filter || filter->mesh().indices.empty()) continue;
            const Object& o = mesh->object();
            Placed placed{mesh, filter->sharedMesh(),
                          Mat4::trs(o.position(), o.rotation(), o.lossyScale())};
            // Gathered before any camera is considered, so an object out of view can still throw
            // its shadow into it.
            if (mesh->drawnMaterial().blendMode() == BlendMode::Opaque) {
                DrawItem caster;
                caster.material = &mesh->drawnMaterial();
                caster.mesh = placed.mesh;
                caster.model = placed.model;
                casters.push_back(std::move(caster));
                shadowBoxes.push_back(mesh->bounds());
            }
            // Moved last, once the caster has copied the mesh and matrix.
            meshes.push_back(std::move(placed));
        } else if (const auto* line = r->as<LineRenderer>()) {
            lines.push_back(line);
        } else if (const auto* ps = r->as<ParticleSystem>()) {
            particles.push_back(ps);
        }
    }
    if (settings.light.shadows) list.shadow = planShadow(casters, shadowBoxes, list.lightDirection);

    for (const Camera* camera : system->cameras()) {
        // This reference lasts for one pass of the loop only: the next emplace_back may move the
        // vector's elements.
        CameraDraw& view = list.cameras.emplace_back();
        view.camera = camera;
        view.view = camera->worldToCameraMatrix();
        view.projection = camera->projectionMatrix();
        view.position = camera->object().position();
        view.background = camera->backgroundColor;
        view.width = camera->pixelWidth();
        view.height = camera->pixelHeight();

        CameraPlanner planner(*camera, view);
        for (const Placed& m : meshes)
            if (planner.sees(*m.renderer)) planner.addMesh(*m.renderer, m.mesh, m.model);
        for (const LineRenderer* line : lines)
            if (planner.sees(*line)) planner.addLine(*line);
        for (const ParticleSystem* ps : particles)
            if (planner.sees(*ps)) planner.addParticles(*ps);
        planner.finish();

        RenderingData data;
        data.cameraData.camera = camera;
        data.cameraData.cameraTargetDescriptor = {view.width, view.height, 24};
        view.passes = pipeline.renderCamera(data);
    }
    appendDebugLines(world, list.debugLines);
    return list;
}

}  // namespace platform
