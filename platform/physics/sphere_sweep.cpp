#include "platform/physics/sphere_sweep.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Below this a centre counts as lying on the box's surface, with no direction of its own.
constexpr float kOnSurface = 1e-6f;

// The earliest t in [0, 1] at which |u + w t| = r, for a start outside (|u| > r).
std::optional<float> entry(float a, float b, float c) {
    if (a <= 0 || c < 0) return std::nullopt;
    const float disc = b * b - a * c;
    if (disc < 0) return std::nullopt;
    const float t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return std::nullopt;
    return t;
}

// The swept sphere meets the box grown by the radius: flat where it faces the box's faces,
// a cylinder round each edge, a ball round each corner. The earliest of these wins; at a tie
// a face wins, so a touch where a face ends keeps the face's own normal.
struct LocalSweep {
    Vec3 p, d, h;
    float r;
    float best = 2;
    Vec3 normal;
    bool face = false;

    void keep(float t, Vec3 n, bool onFace) {
        if (t < best) best = t, normal = n, face = onFace;
    }

    void faces() {
        for (int i = 0; i < 3; ++i)
            for (float s : {-1.0f, 1.0f}) {
                if (d[i] * s >= 0) continue;
                const float t = (s * (h[i] + r) - p[i]) / d[i];
                if (t < 0 || t > 1) continue;
                const Vec3 q = p + d * t;
                const int j = (i + 1) % 3, k = (i + 2) % 3;
                if (std::fabs(q[j]) > h[j] || std::fabs(q[k]) > h[k]) continue;
                Vec3 n;
                n[i] = s;
                keep(t, n, true);
            }
    }

    void edges() {
        for (int k = 0; k < 3; ++k) {
            const int i = (k + 1) % 3, j = (k + 2) % 3;
            for (float si : {-1.0f, 1.0f})
                for (float sj : {-1.0f, 1.0f}) {
                    const float ui = p[i] - si * h[i], uj = p[j] - sj * h[j];
                    const auto t = entry(d[i] * d[i] + d[j] * d[j], ui * d[i] + uj * d[j],
                                         ui * ui + uj * uj - r * r);
                    if (!t || std::fabs(p[k] + d[k] * *t) > h[k]) continue;
                    Vec3 n;
                    n[i] = (ui + d[i] * *t) / r;
                    n[j] = (uj + d[j] * *t) / r;
                    keep(*t, n, false);
                }
        }
    }

    void corners() {
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    const Vec3 u = p - Vec3{sx * h.x, sy * h.y, sz * h.z};
                    if (const auto t = entry(dot(d, d), dot(u, d), dot(u, u) - r * r))
                        keep(*t, (u + d * *t) / r, false);
                }
    }
};

Vec3 clampToBox(Vec3 p, Vec3 h) {
    return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

// For a centre on or inside the box: out through the nearest face.
Vec3 nearestFaceNormal(Vec3 p, Vec3 h) {
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (h[i] - std::fabs(p[i]) < h[axis] - std::fabs(p[axis])) axis = i;
    Vec3 n;
    n[axis] = p[axis] < 0 ? -1.0f : 1.0f;
    return n;
}

}  // namespace

Vec3 closestPoint(const OrientedBox& box, Vec3 p) {
    const Vec3 local = box.rotation.inverse() * (p - box.centre);
    return box.centre + box.rotation * clampToBox(local, box.halfExtents);
}

std::optional<SphereTouch> sweepSphere(const OrientedBox& box, Vec3 from, Vec3 motion,
                                       float radius) {
    const Quat toLocal = box.rotation.inverse();
    const Vec3 p = toLocal * (from - box.centre);
    const Vec3 d = toLocal * motion;
    const Vec3 h = box.halfExtents;
    const Vec3 nearest = clampToBox(p, h);
    const Vec3 gap = p - nearest;
    if (sqrLength(gap) <= radius * radius) {
        const float g = length(gap);
        const Vec3 n = g > kOnSurface ? gap / g : nearestFaceNormal(p, h);
        if (dot(d, n) >= 0) return std::nullopt;
        const int outside = (gap.x != 0) + (gap.y != 0) + (gap.z != 0);
        return SphereTouch{0, box.rotation * n, box.centre + box.rotation * nearest,
                           outside <= 1};
    }
    LocalSweep sweep{p, d, h, radius, 2, {}, false};
    sweep.faces();
    sweep.edges();
    sweep.corners();
    if (sweep.best > 1) return std::nullopt;
    const Vec3 centre = p + d * sweep.best;
    return SphereTouch{sweep.best, box.rotation * sweep.normal,
                       box.centre + box.rotation * (centre - sweep.normal * radius), sweep.face};
}

}  // namespace platform
