#pragma once

#include "platform/render/renderer.h"

namespace platform {

// Draws the mesh of the MeshFilter on its object with its material. Without a filter it draws
// nothing and its bounds are an empty box at its object's position.
class MeshRenderer : public Renderer {
public:
    static void describe(Fields<MeshRenderer>& f) { describeRenderer(f); }

    Bounds bounds() const override;

private:
    // The last world box, kept while the object's pose and the mesh's box stay the same.
    mutable bool boundsKnown_ = false;
    mutable std::uint64_t boundsPose_ = 0;
    mutable Bounds localBounds_{}, worldBounds_{};
};

}  // namespace platform
