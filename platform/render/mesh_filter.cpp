/*
 * Gives an object its mesh, either a primitive built from a shape's measures or one supplied from
 * outside, such as a mesh file. Setters record the choice, drop or replace the held mesh and take
 * a new version number; a primitive is built only when the mesh is next asked for. Equal shapes
 * get the same mesh from a cache. The codecs turn a scene's mesh name into a primitive type first
 * and try a mesh file second.
 */
#include "platform/render/mesh_filter.h"

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/render/mesh_file.h"

namespace platform {

namespace {

constexpr std::array<std::pair<std::string_view, PrimitiveType>, 7> kPrimitiveNames{{
    {"none", PrimitiveType::None},
    {"box", PrimitiveType::Box},
    {"sphere", PrimitiveType::Sphere},
    {"capsule", PrimitiveType::Capsule},
    {"cylinder", PrimitiveType::Cylinder},
    {"disc", PrimitiveType::Disc},
    {"plane", PrimitiveType::Plane},
}};

// One mesh for each shape in use, shared by every filter that has that shape: it is built once
// and drawing uploads it once.
std::shared_ptr<const Mesh> sharedPrimitive(const PrimitiveShape& shape) {
    using Key = std::tuple<PrimitiveType, float, float, float, float, float>;
    // Weak pointers, so the cache keeps no mesh alive: one is freed when its last user lets go.
    // The key holds all the measures, so shapes share only when every one is equal.
    static std::map<Key, std::weak_ptr<const Mesh>> meshes;
    static std::size_t sweepAt = 64;
    const Key key{shape.type, shape.size.x, shape.size.y, shape.size.z, shape.radius, shape.height};
    std::weak_ptr<const Mesh>& slot = meshes[key];
    if (auto mesh = slot.lock()) return mesh;
    auto mesh = std::make_shared<const Mesh>(makePrimitive(shape));
    // Stored before the sweep below; the local pointer keeps the mesh alive, so its own entry
    // survives.
    slot = mesh;
    // Shapes that change all the time leave dead entries behind: drop them now and then.
    if (meshes.size() >= sweepAt) {
        std::erase_if(meshes, [](const auto& entry) { return entry.second.expired(); });
        // Waiting for twice the survivors keeps sweeps rare: 100 live entries put the next one at
        // 200.
        sweepAt = std::max<std::size_t>(64, meshes.size() * 2);
    }
    return mesh;
}

}  // namespace

bool FieldCodec<PrimitiveType>::read(const Json& j, FieldReader& r, PrimitiveType* out) {
    if (j.is_string())
        for (const auto& [name, type] : kPrimitiveNames)
            if (j.get<std::string>() == name) {
                // `out` may be null, when the caller wants the value checked but not stored.
                if (out) *out = type;
                return true;
            }
    return r.fail(
        "expected a mesh name: \"box\", \"sphere\", \"capsule\", \"cylinder\", \"disc\", "
        "\"plane\" or \"none\"");
}

bool FieldCodec<MeshSource>::read(const Json& j, FieldReader& r, MeshSource* out) {
    PrimitiveType type{};
    if (FieldCodec<PrimitiveType>::read(j, r, out ? &type : nullptr)) {
        if (out) *out = {type, nullptr};
        return true;
    }
    // Not a primitive: a mesh file of that name, if there is one. When there is none, the
    // primitive's message stands, as it names the choices.
    const std::string notPrimitive = r.error();
    // Cleared so that the error read below comes from the file attempt alone.
    r.clearError();
    std::shared_ptr<const Mesh> file;
    if (FieldCodec<std::shared_ptr<const Mesh>>::read(j, r, out ? &file : nullptr)) {
        if (out) *out = {PrimitiveType::None, std::move(file)};
        return true;
    }
    const std::string why = r.error();
    r.clearError();
    // Relies on the opening words of the asset lookup's message: reword them there and a misspelt
    // primitive no longer lists the choices. A file that exists but fails to load keeps its own
    // error.
    return r.fail(why.starts_with("no meshes asset") ? notPrimitive : why);
}

Mesh makePrimitive(const PrimitiveShape& shape) {
    switch (shape.type) {
        case PrimitiveType::Box:
            return makeBox(shape.size);
        case PrimitiveType::Sphere:
            return makeSphere(shape.radius);
        case PrimitiveType::Capsule:
            return makeCapsule(shape.radius, shape.height);
        case PrimitiveType::Cylinder:
            return makeCylinder(shape.radius, shape.height);
        case PrimitiveType::Disc:
            return makeDisc(shape.radius);
        case PrimitiveType::Plane:
            return makePlane(shape.size.x, shape.size.z);
        case PrimitiveType::None:
            break;
    }
    return {};
}

void MeshFilter::describe(Fields<MeshFilter>& f) {
    f.property<MeshSource>("mesh", [](MeshFilter& m, MeshSource s) { m.setSource(std::move(s)); })
        .property<Vec3>("size",
                        [](MeshFilter& m, Vec3 v) { m.setMeasure(&PrimitiveShape::size, v); })
        .property<float>("radius",
                         [](MeshFilter& m, float v) { m.setMeasure(&PrimitiveShape::radius, v); })
        .property<float>("height",
                         [](MeshFilter& m, float v) { m.setMeasure(&PrimitiveShape::height, v); });
}

const Mesh& MeshFilter::mesh() const {
    return *sharedMesh();
}

std::uint64_t MeshFilter::nextVersion() {
    // One counter for all filters, starting at 1, so two filters never hold the same number from
    // it.
    static std::uint64_t last = 0;
    return ++last;
}

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() const {
    // Built on first request, so setting size, radius and height in turn makes one mesh, not
    // three. A file takes precedence over the shape.
    if (!mesh_) mesh_ = file_ ? file_ : sharedPrimitive(shape_);
    return mesh_;
}

void MeshFilter::setSource(MeshSource source) {
    file_ = std::move(source.file);
    if (file_) {
        mesh_ = file_;
        version_ = nextVersion();
    } else {
        // Changes only the type; measures set earlier stay, so the order of the scene's fields
        // does not matter.
        setMeasure(&PrimitiveShape::type, source.primitive);
    }
}

void MeshFilter::setMesh(std::shared_ptr<const Mesh> mesh) {
    file_.reset();
    // Null becomes an empty mesh; left null, sharedMesh would build the primitive of shape_
    // instead.
    mesh_ = mesh ? std::move(mesh) : std::make_shared<const Mesh>();
    version_ = nextVersion();
}

void MeshFilter::setShape(PrimitiveShape shape) {
    shape_ = shape;
    // With a file set, the next request picks the file again, so new measures are remembered but
    // do not alter what is drawn.
    mesh_.reset();
    version_ = nextVersion();
}

template <class V>
void MeshFilter::setMeasure(V PrimitiveShape::*measure, V value) {
    PrimitiveShape shape = shape_;
    shape.*measure = value;
    setShape(shape);
}

}  // namespace platform
