#pragma once

#include "platform/render/renderer.h"

namespace platform {

// Draws the mesh of the MeshFilter on its object with its material. Without a filter it draws
// nothing and its bounds are an empty box at its object's position.
class MeshRenderer : public Renderer {
public:
    static void describe(Fields<MeshRenderer>& f) { describeRenderer(f); }

    Bounds bounds() const override;
};

}  // namespace platform
