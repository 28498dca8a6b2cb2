#include "platform/render/mesh_renderer.h"

#include <cmath>

#include "platform/render/mesh_filter.h"

namespace platform {

namespace {

// The world box around a local box carried by a transform: the centre moves with it and each
// world extent adds up the absolute contributions of the local ones.
Bounds transformBounds(const Bounds& local, const Mat4& m) {
    const Vec3 centre = m.multiplyPoint(local.center);
    Vec3 extents;
    for (int row = 0; row < 3; ++row)
        extents[row] = std::abs(m.at(row, 0)) * local.extents.x +
                       std::abs(m.at(row, 1)) * local.extents.y +
                       std::abs(m.at(row, 2)) * local.extents.z;
    return {centre, extents};
}

}  // namespace

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = getComponent<MeshFilter>();
    if (!filter) return {object().position(), Vec3::zero()};
    const Bounds& local = filter->mesh().bounds;
    const std::uint64_t pose = object().poseVersion();
    if (boundsKnown_ && pose == boundsPose_ && local.center == localBounds_.center &&
        local.extents == localBounds_.extents)
        return worldBounds_;
    const Mat4 m = Mat4::trs(object().position(), object().rotation(), object().lossyScale());
    boundsKnown_ = true;
    boundsPose_ = pose;
    localBounds_ = local;
    worldBounds_ = transformBounds(local, m);
    return worldBounds_;
}

}  // namespace platform
