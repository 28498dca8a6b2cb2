#pragma once

#include <vector>

#include "platform/render/renderer.h"

namespace platform {

// A polyline through world-space points, `width` units wide, drawn with its material; the
// material's "_mainTextureScale" x gives how often the texture repeats along the whole line.
// Its bounds cover its points, widened by half the width; with no points they are an empty box
// at its object's position.
class LineRenderer : public Renderer {
public:
    float width = 0.1f;

    // Scene data: "positions" (a list of [x, y, z]), "width", and the Renderer fields.
    static void describe(Fields<LineRenderer>& f);

    const std::vector<Vec3>& positions() const { return positions_; }
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void setPositions(std::vector<Vec3> points) { positions_ = std::move(points); }

    Bounds bounds() const override;

private:
    std::vector<Vec3> positions_;
};

}  // namespace platform
