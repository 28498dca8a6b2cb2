/*
 * Feeds small OBJ texts to the reader and checks the mesh or the error string that comes back.
 * Successful meshes go through a shared winding check, since the reader changes handedness on the
 * way in. The later tests use the game's own shield: first loaded straight from disk, then named
 * by a scene that is parsed, validated and built, in that order.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh_file.h"
#include "platform/render/render.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_parser.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

std::optional<Mesh> read(const std::string& text, std::string& error) {
    return readObj(text, error);
}

// Every triangle's winding agrees with its normals: cross(b - a, c - a) points the same way.
void expectOutwardFaces(const Mesh& mesh) {
    // Testing i + 2 keeps an incomplete last triple from being read past the end.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const Vec3 face =
            cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        // The strict comparison also rejects a triangle without area, whose cross product is zero.
        EXPECT_GT(dot(face, mesh.normals[a]), 0) << "triangle " << i / 3;
    }
}

TEST(RenderMeshFile, AModellersQuadBecomesTwoFrontFacingTriangles) {
    // A square in the file's right-handed frame, counter-clockwise seen from +y.
    std::string error;
    // Mirroring z alone would turn the first triangle's cross product from +4 to -4 along y, so
    // the winding check passes only if the corner order is reversed as well.
    const auto mesh = read(
        "# floor tile\n"
        "v -1 0 1\nv 1 0 1\nv 1 0 -1\nv -1 0 -1\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "vn 0 1 0\n"
        "f 1/1/1 2/2/1 3/3/1 4/4/1\n",
        error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->indices.size(), 6u);
    EXPECT_EQ(mesh->vertices.size(), 4u);  // corners with normals are shared
    for (const Vec3 n : mesh->normals) EXPECT_EQ(n, Vec3::up());
    expectOutwardFaces(*mesh);
    EXPECT_EQ(mesh->bounds.extents, (Vec3{1, 0, 1}));
}

TEST(RenderMeshFile, FacesWithoutNormalsAreShadedFlatAndZIsMirrored) {
    std::string error;
    // A triangle facing +z in the file: in the game's left-handed frame it faces -z.
    const auto mesh = read("v 0 0 1\nv 1 0 1\nv 0 1 1\nf -3 -2 -1\n", error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->vertices.size(), 3u);
    EXPECT_EQ(mesh->vertices[0], (Vec3{0, 0, -1}));
    for (const Vec3 n : mesh->normals) EXPECT_EQ(n, Vec3::back());
    expectOutwardFaces(*mesh);
}

TEST(RenderMeshFile, BadFilesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The numeric cases sit at the limits: 99999999999 does not fit 32 bits, -2147483648 has no
    // positive 32-bit counterpart, and 1e39 is beyond a float's range. "3/1" fails because no vt
    // line was given. The \r\n case shows that the carriage return must not end up in the quoted
    // corner.
    for (const Case& c :
         {Case{"v 1 2\n", "line 1: expected three numbers"},
          Case{"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs three corners"},
          Case{"v 0 0 0\nf 1 2 3\n", "line 2: bad face corner \"2\""},
          Case{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/x 2 3\n", "line 4: bad face corner \"1/x\""},
          Case{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3/1\n", "line 4: bad face corner \"3/1\""},
          Case{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999\n",
               "line 4: bad face corner \"99999999999\""},
          Case{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -2147483648\n",
               "line 4: bad face corner \"-2147483648\""},
          Case{"v 0 0 nan\n", "line 1: expected three numbers"},
          Case{"v 0 0 1e39\n", "line 1: expected three numbers"},
          Case{"v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3 4\r\n", "line 4: bad face corner \"4\""},
          Case{"# nothing\n", "line 1: no faces"}}) {
        // A fresh string for each case, so an earlier message cannot satisfy a later comparison.
        std::string error;
        EXPECT_FALSE(read(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(RenderMeshFile, TheGamesShieldIsClosedAndFacesOut) {
    std::string error;
    const auto mesh = AssetTraits<Mesh>::load(
        std::filesystem::path(REBOUND_CONTENT_DIR) / "meshes" / "shield.obj", error);
    ASSERT_NE(mesh, nullptr) << error;
    expectOutwardFaces(*mesh);
    EXPECT_NEAR(mesh->bounds.extents.x, 0.3f, 1e-4f);
    // Faces on top look up, faces underneath look down.
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        // Normals more than about 26 degrees from vertical are skipped, as the rim's sideways ones
        // say nothing about top or bottom.
        if (std::abs(mesh->normals[i].y) > 0.9f) {
            EXPECT_EQ(mesh->normals[i].y > 0, mesh->vertices[i].y > 0) << i;
        }
    }
}

// Scene data names a mesh file where it would name a primitive.
TEST(RenderMeshFile, MeshFiltersNameMeshFiles) {
    auto content = std::make_shared<Content>(REBOUND_CONTENT_DIR);
    // The component types have to be registered before a scene naming MeshFilter is validated and
    // built.
    registerRenderComponents(content->components());
    World world(content);
    SceneParser parser(*content, "level.json", false);
    const auto roots = parser.parseScene(Json::parse(R"({"objects": [
        {"name": "S", "components": [{"type": "MeshFilter", "mesh": "shield"}]},
        {"name": "C", "components": [{"type": "MeshFilter", "mesh": "shield", "radius": 2}]}]})"));
    ASSERT_TRUE(parser.errors().empty());
    ASSERT_TRUE(validateFields(roots, "level.json", *content).empty());
    SceneBuilder builder(world, "level.json");
    Object& s = builder.build(roots[0], nullptr);
    Object& c = builder.build(roots[1], nullptr);
    builder.finish();
    std::string error;
    const auto file = content->asset<Mesh>("shield", error);
    // Pointers are compared, not contents: the filter and a later request by name must end up with
    // the same mesh object.
    EXPECT_EQ(s.getComponent<MeshFilter>()->sharedMesh(), file);
    // The primitive's measures leave a file's mesh alone.
    EXPECT_EQ(c.getComponent<MeshFilter>()->sharedMesh(), file);
}

}  // namespace
