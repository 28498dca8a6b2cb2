#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Disc, Plane };

// Scene data names a primitive in lower case: "box", "sphere", ..., or "none".
template <>
struct FieldCodec<PrimitiveType> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, PrimitiveType* out);
};

// What a MeshFilter's "mesh" names: a primitive, or else a mesh file (content/meshes/NAME.obj).
struct MeshSource {
    PrimitiveType primitive = PrimitiveType::None;
    std::shared_ptr<const Mesh> file;  // null for a primitive
};
template <>
struct FieldCodec<MeshSource> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, MeshSource* out);
};

// A built-in shape and its measures. Which measures count depends on the type: box `size`,
// plane `size` x and z, sphere and disc `radius`, capsule and cylinder `radius` and `height`
// (upright along y).
struct PrimitiveShape {
    PrimitiveType type = PrimitiveType::None;
    Vec3 size = Vec3::one();
    float radius = 0.5f;
    float height = 2;
};

Mesh makePrimitive(const PrimitiveShape& shape);

// Holds the mesh that its object's MeshRenderer draws: a built-in shape (built on first use
// after a change), a mesh file or a mesh made in code.
class MeshFilter : public Component {
public:
    static void describe(Fields<MeshFilter>& f);

    const Mesh& mesh() const;
    std::shared_ptr<const Mesh> sharedMesh() const;
    void setMesh(std::shared_ptr<const Mesh> mesh);

    const PrimitiveShape& shape() const { return shape_; }
    void setShape(PrimitiveShape shape);
    // Changes whenever the mesh changes, so that drawing knows when to upload it again; no two
    // filters share one.
    std::uint64_t version() const { return version_; }

private:
    template <class V>
    void setMeasure(V PrimitiveShape::*measure, V value);

    void setSource(MeshSource source);
    static std::uint64_t nextVersion();

    PrimitiveShape shape_;
    std::shared_ptr<const Mesh> file_;          // a mesh file, which the shape does not change
    mutable std::shared_ptr<const Mesh> mesh_;  // null until built from shape_
    std::uint64_t version_ = nextVersion();
};

}  // namespace platform
