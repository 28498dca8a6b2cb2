#include "platform/render/frustum.h"

namespace platform {

namespace {

Plane makePlane(const Mat4& m, int row, float sign) {
    // Gribb and Hartmann: each side is the fourth row plus or minus one of the others.
    Vec3 n{m.at(3, 0) + sign * m.at(row, 0), m.at(3, 1) + sign * m.at(row, 1),
           m.at(3, 2) + sign * m.at(row, 2)};
    float d = m.at(3, 3) + sign * m.at(row, 3);
    const float len = length(n);
    if (len > 0) {
        n /= len;
        d /= len;
    }
    return {n, d};
}

}  // namespace

Frustum Frustum::fromMatrix(const Mat4& m) {
    Frustum f;
    f.planes[Left] = makePlane(m, 0, 1);
    f.planes[Right] = makePlane(m, 0, -1);
    f.planes[Bottom] = makePlane(m, 1, 1);
    f.planes[Top] = makePlane(m, 1, -1);
    f.planes[Near] = makePlane(m, 2, 1);
    f.planes[Far] = makePlane(m, 2, -1);
    return f;
}

bool Frustum::contains(Vec3 p) const {
    for (const Plane& plane : planes)
        if (plane.signedDistance(p) < 0) return false;
    return true;
}

bool Frustum::intersects(const Bounds& box) const {
    for (const Plane& plane : planes) {
        // The corner of the box furthest along the plane's normal.
        const Vec3 n = plane.normal;
        const Vec3 corner{box.center.x + (n.x >= 0 ? box.extents.x : -box.extents.x),
                          box.center.y + (n.y >= 0 ? box.extents.y : -box.extents.y),
                          box.center.z + (n.z >= 0 ? box.extents.z : -box.extents.z)};
        if (plane.signedDistance(corner) < 0) return false;
    }
    return true;
}

}  // namespace platform
