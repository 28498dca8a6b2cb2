#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

class MeshBuilder {
public:
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh_.vertices.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // A rectangle facing `normal`, spanning half sizes `halfU` along u = cross(normal, v) and
    // `halfV` along v.
    void quad(Vec3 centre, Vec3 normal, Vec3 v, float halfU, float halfV) {
        const Vec3 u = cross(normal, v);
        const std::uint32_t first = vertex(centre - u * halfU - v * halfV, normal, {0, 0});
        vertex(centre - u * halfU + v * halfV, normal, {0, 1});
        vertex(centre + u * halfU + v * halfV, normal, {1, 1});
        vertex(centre + u * halfU - v * halfV, normal, {1, 0});
        triangle(first, first + 1, first + 2);
        triangle(first, first + 2, first + 3);
    }

    // A flat round face at height y, facing up (+y) or down.
    void disc(float radius, float y, bool facingUp) {
        const Vec3 n = facingUp ? Vec3::up() : Vec3::down();
        const std::uint32_t centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
        for (int j = 0; j <= kPrimitiveSegments; ++j) {
            const float a = 2 * kPi * static_cast<float>(j) / kPrimitiveSegments;
            const float c = std::cos(a), s = std::sin(a);
            vertex({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (std::uint32_t j = 0; j < kPrimitiveSegments; ++j) {
            const std::uint32_t rim = centre + 1 + j;
            if (facingUp)
                triangle(centre, rim + 1, rim);
            else
                triangle(centre, rim, rim + 1);
        }
    }

    // One point of a profile turned about the y axis: its distance from the axis, its height
    // and its normal in the (radial, y) plane.
    struct ProfilePoint {
        float radius, y, normalRadial, normalY;
    };
    // The surface swept by a profile given from bottom to top.
    void revolve(const std::vector<ProfilePoint>& profile) {
        const auto columns = static_cast<std::uint32_t>(kPrimitiveSegments + 1);
        const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (std::size_t i = 0; i < profile.size(); ++i) {
            const ProfilePoint& p = profile[i];
            for (std::uint32_t j = 0; j < columns; ++j) {
                const float a = 2 * kPi * static_cast<float>(j) / kPrimitiveSegments;
                const float c = std::cos(a), s = std::sin(a);
                vertex({p.radius * c, p.y, p.radius * s},
                       normalize(Vec3{p.normalRadial * c, p.normalY, p.normalRadial * s}),
                       {static_cast<float>(j) / kPrimitiveSegments,
                        static_cast<float>(i) / static_cast<float>(profile.size() - 1)});
            }
        }
        for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
            for (std::uint32_t j = 0; j < kPrimitiveSegments; ++j) {
                const std::uint32_t a = first + i * columns + j, b = a + columns;
                // At a pole one of the two triangles has no area: leave it out.
                if (profile[i + 1].radius > 0) triangle(a, b, b + 1);
                if (profile[i].radius > 0) triangle(a, b + 1, a + 1);
            }
        }
    }

    Mesh finish() {
        mesh_.recalculateBounds();
        return std::move(mesh_);
    }

private:
    Mesh mesh_;
};

// A half circle of radius r from the bottom pole to the top one in `rings` steps (an even
// number). With `lift` > 0 its halves move apart by 2 * lift and a straight band joins them: the
// profile of a capsule.
std::vector<MeshBuilder::ProfilePoint> roundProfile(float r, float lift, int rings) {
    std::vector<MeshBuilder::ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
        const float c = i == 0 || i == rings ? 0.0f : std::cos(a), s = std::sin(a);
        const float offset = 2 * i < rings ? -lift : lift;
        if (2 * i == rings && lift > 0) {
            profile.push_back({r, -lift, 1, 0});  // the straight middle of a capsule
        }
        profile.push_back({r * c, r * s + offset, c, s});
    }
    return profile;
}

}  // namespace

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    bounds = {vertices.front(), Vec3::zero()};
    for (const Vec3& v : vertices) bounds.encapsulate(v);
}

Mesh makeBox(Vec3 size) {
    const Vec3 half = size * 0.5f;
    MeshBuilder b;
    // Each face: its normal, an axis along it, and the half sizes across it.
    b.quad({half.x, 0, 0}, Vec3::right(), Vec3::up(), half.z, half.y);
    b.quad({-half.x, 0, 0}, Vec3::left(), Vec3::up(), half.z, half.y);
    b.quad({0, half.y, 0}, Vec3::up(), Vec3::forward(), half.x, half.z);
    b.quad({0, -half.y, 0}, Vec3::down(), Vec3::forward(), half.x, half.z);
    b.quad({0, 0, half.z}, Vec3::forward(), Vec3::up(), half.x, half.y);
    b.quad({0, 0, -half.z}, Vec3::back(), Vec3::up(), half.x, half.y);
    return b.finish();
}

Mesh makeSphere(float radius) {
    MeshBuilder b;
    b.revolve(roundProfile(radius, 0, kPrimitiveSegments / 2));
    return b.finish();
}

Mesh makeCapsule(float radius, float height) {
    MeshBuilder b;
    b.revolve(roundProfile(radius, std::max(height * 0.5f - radius, 0.0f), kPrimitiveSegments / 2));
    return b.finish();
}

Mesh makeCylinder(float radius, float height) {
    const float h = height * 0.5f;
    MeshBuilder b;
    b.revolve({{radius, -h, 1, 0}, {radius, h, 1, 0}});
    b.disc(radius, h, true);
    b.disc(radius, -h, false);
    return b.finish();
}

Mesh makeDisc(float radius) {
    MeshBuilder b;
    b.disc(radius, 0, true);
    return b.finish();
}

Mesh makePlane(float sizeX, float sizeZ) {
    MeshBuilder b;
    b.quad(Vec3::zero(), Vec3::up(), Vec3::forward(), sizeX * 0.5f, sizeZ * 0.5f);
    return b.finish();
}

}  // namespace platform
