/*
 * Checks generated primitives and the two components that use them. A table of shapes runs through
 * two parameterised tests, one for the bounds and one for the triangles. The filter tests then
 * follow a mesh through changes of shape, using its version and the shared pointer to tell a
 * rebuild from a reuse. The renderer tests check world bounds, which combine the filter's mesh
 * with the object's pose, scale and parent, and are read without running a frame.
 */
#include <gtest/gtest.h>

#include "../case_named.h"
#include "platform/render/render.h"
#include "platform/scene/world.h"
#include "../expect_near.h"
#include "../test_world.h"

using namespace platform;

namespace {

using rebound_test::expectNear;

// One row of the table at the end of the suite; the name labels the test and its failure output.
struct PrimitiveCase {
    const char* name;
    PrimitiveShape shape;
    Vec3 extents;  // of the local bounds, centred on the origin
    bool closed;   // a solid around the origin, so every face looks away from it
};

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class RenderPrimitives : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(RenderPrimitives, BoundsFitTheMeasures) {
    const Mesh mesh = makePrimitive(GetParam().shape);
    expectNear(mesh.bounds.center, Vec3::zero());
    expectNear(mesh.bounds.extents, GetParam().extents);
}

TEST_P(RenderPrimitives, AreWellFormedAndFaceOutward) {
    const Mesh mesh = makePrimitive(GetParam().shape);
    ASSERT_FALSE(mesh.vertices.empty());
    // Normals and uvs run parallel to the vertices, so one index has to be valid in all three
    // arrays.
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.vertices.size());
    // A whole number of triples lets the loop below read t + 1 and t + 2 without a check of its
    // own.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const Vec3& n : mesh.normals) EXPECT_NEAR(length(n), 1, 1e-4f);
    for (const Vec2& uv : mesh.uvs) {
        EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
    }
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        SCOPED_TRACE(testing::Message() << "triangle " << t / 3);
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1],
                            ic = mesh.indices[t + 2];
        // Fatal on purpose, because the next line uses these indices to read the vertices.
        ASSERT_LT(std::max({ia, ib, ic}), mesh.vertices.size());
        const Vec3 a = mesh.vertices[ia], b = mesh.vertices[ib], c = mesh.vertices[ic];
        const Vec3 face = cross(b - a, c - a);
        // A sliver without area has no direction, and the dot products below would mean nothing.
        ASSERT_GT(length(face), 1e-7f) << "no area";
        // Clockwise seen from the front: the winding agrees with the vertex normals.
        for (std::uint32_t i : {ia, ib, ic}) EXPECT_GT(dot(face, mesh.normals[i]), 0);
        if (GetParam().closed) {
            // The triangle's centroid serves as the direction away from the origin. A flat disc or
            // plane passes through the origin, where this product would be zero, hence the closed
            // flag.
            EXPECT_GT(dot(face, (a + b + c) / 3.0f), 0);
        }
    }
}

// Measures are full sizes and extents are halves: the box's 3 becomes 1.5, and the capsule's
// height of 3, caps included, becomes 1.5. The short capsule asks for 0.4, less than its two radii
// of 0.5, so it stays 1 high. The plane takes no notice of its y measure of 9.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderPrimitives,
    testing::Values(
        PrimitiveCase{"box", {PrimitiveType::Box, {2, 3, 4}}, {1, 1.5f, 2}, true},
        PrimitiveCase{"sphere", {PrimitiveType::Sphere, {}, 0.75f}, {0.75f, 0.75f, 0.75f}, true},
        PrimitiveCase{"capsule", {PrimitiveType::Capsule, {}, 0.5f, 3}, {0.5f, 1.5f, 0.5f}, true},
        // Shorter than its two caps: a sphere.
        PrimitiveCase{
            "short_capsule", {PrimitiveType::Capsule, {}, 0.5f, 0.4f}, {0.5f, 0.5f, 0.5f}, true},
        PrimitiveCase{"cylinder", {PrimitiveType::Cylinder, {}, 1, 2}, {1, 1, 1}, true},
        PrimitiveCase{"disc", {PrimitiveType::Disc, {}, 2}, {2, 0, 2}, false},
        PrimitiveCase{"plane", {PrimitiveType::Plane, {4, 9, 6}}, {2, 0, 3}, false}),
    rebound_test::CaseNamed());

TEST(RenderMeshFilter, ChangingTheShapeRebuildsTheMesh) {
    rebound_test::TestWorld world;
    auto& filter = world.createObject("Button").addComponent<MeshFilter>();
    EXPECT_TRUE(filter.mesh().vertices.empty());  // none until told
    filter.setShape({PrimitiveType::Box, {1, 1, 0.4f}});
    const auto version = filter.version();
    // A button's press depth comes from its mesh's depth along z.
    EXPECT_NEAR(filter.mesh().bounds.size().z, 0.4f, 1e-6f);
    // Two calls must return the same pointer, so asking for the mesh does not build another.
    EXPECT_EQ(filter.sharedMesh(), filter.sharedMesh());  // built once

    filter.setShape({PrimitiveType::Sphere, {}, 2});
    EXPECT_GT(filter.version(), version);
    EXPECT_NEAR(filter.mesh().bounds.extents.y, 2, 1e-5f);

    auto own = std::make_shared<Mesh>();
    own->vertices = {{0, 0, 0}, {1, 2, 3}};
    // Bounds are stored in the mesh, so after filling the vertices by hand they must be worked out
    // before anyone reads them.
    own->recalculateBounds();
    filter.setMesh(own);
    EXPECT_EQ(filter.sharedMesh(), own);
    expectNear(filter.mesh().bounds.max(), {1, 2, 3});
}

TEST(RenderMeshFilter, FiltersOfOneShapeShareOneMesh) {
    rebound_test::TestWorld world;
    auto& a = world.createObject("A").addComponent<MeshFilter>();
    auto& b = world.createObject("B").addComponent<MeshFilter>();
    a.setShape({PrimitiveType::Box, {1, 2, 3}});
    b.setShape({PrimitiveType::Box, {1, 2, 3}});
    EXPECT_EQ(a.sharedMesh(), b.sharedMesh());
    b.setShape({PrimitiveType::Box, {1, 2, 4}});
    EXPECT_NE(a.sharedMesh(), b.sharedMesh());
    EXPECT_NEAR(b.mesh().bounds.size().z, 4, 1e-6f);
    // a was set once and b twice, so this holds whether versions are counted per filter or across
    // all of them.
    EXPECT_NE(a.version(), b.version());
}

TEST(RenderMeshRenderer, FollowTheObjectsPoseAndScale) {
    rebound_test::TestWorld world;
    Object& parent = world.createObject("Parent");
    parent.setPosition({0, 1, 0});
    Object& o = world.createObject("Box", &parent);
    o.addComponent<MeshFilter>().setShape({PrimitiveType::Box, {1, 2, 4}});
    auto& renderer = o.addComponent<MeshRenderer>();
    o.setLocalPosition({5, 0, 0});
    o.setLocalScale({2, 1, 1});
    o.setLocalRotation(Quat::euler(0, 90, 0));
    // Scaled to (2, 2, 4), then turned a quarter about y: x and z swap.
    const Bounds b = renderer.bounds();
    // The parent's (0, 1, 0) plus the local (5, 0, 0); the parent itself is neither turned nor
    // scaled.
    expectNear(b.center, {5, 1, 0});
    expectNear(b.extents, {2, 1, 1});

    // Only the parent moves and no frame is run, so the bounds must take the new pose into account
    // when asked.
    parent.setPosition({0, 0, 0});
    expectNear(renderer.bounds().center, {5, 0, 0});

    // Turned by 45 degrees the box's footprint grows to the diagonal.
    o.setLocalScale(Vec3::one());
    o.setLocalRotation(Quat::euler(0, 45, 0));
    // Half sizes are 0.5 along x and 2 along z; each contributes its length times the cosine of 45
    // degrees, about 1.77 in all.
    const float diagonal = (0.5f + 2) * std::sqrt(0.5f);
    expectNear(renderer.bounds().extents, {diagonal, 1, diagonal});
}

TEST(RenderMeshRenderer, WithoutAFilterAreAnEmptyBoxAtTheObject) {
    rebound_test::TestWorld world;
    Object& o = world.createObject("Bare");
    o.setPosition({1, 2, 3});
    auto& renderer = o.addComponent<MeshRenderer>();
    const Bounds b = renderer.bounds();
    expectNear(b.center, {1, 2, 3});
    expectNear(b.extents, Vec3::zero());

    // A filter given later, and a change of its mesh, reach the bounds.
    auto& filter = o.addComponent<MeshFilter>();
    filter.setShape({PrimitiveType::Box, {2, 2, 2}});
    expectNear(renderer.bounds().extents, {1, 1, 1});
    filter.setShape({PrimitiveType::Sphere, {}, 3});
    expectNear(renderer.bounds().extents, {3, 3, 3});
}

}  // namespace
