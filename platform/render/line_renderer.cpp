/*
 * Registers a line's scene fields and computes its world-space box: a zero-size box at the first
 * point grows over the rest, then gains half the width.
 */
#include "platform/render/line_renderer.h"

namespace platform {

void LineRenderer::describe(Fields<LineRenderer>& f) {
    describeRenderer(f);
    f.field("width", &LineRenderer::width).field("positions", &LineRenderer::positions_);
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return {object().position(), Vec3::zero()};
    Bounds box{positions_.front(), Vec3::zero()};
    for (const Vec3& p : positions_) box.encapsulate(p);
    const float half = width * 0.5f;
    box.extents += Vec3{half, half, half};
    return box;
}

}  // namespace platform
