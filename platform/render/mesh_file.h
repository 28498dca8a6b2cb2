#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/mesh.h"
#include "platform/scene/assets.h"

namespace platform {

// Mesh files are Wavefront OBJ as ordinary modelling tools write them: right-handed, y up, faces
// wound counter-clockwise seen from the front. Read are "v x y z", "vt u v", "vn x y z" and
// "f" with one to three indices per corner (v, v/vt, v//vn, v/vt/vn; negative ones count back);
// polygons are split into fans, other lines are skipped. One pass over the text, so big files
// load in time proportional to their size. The loader mirrors z into the game's
// left-handed frame, so a model keeps its look and faces stay outward. Faces without normals are
// shaded flat, one normal per face, which suits the low-poly look.
[[nodiscard]] std::optional<Mesh> readObj(std::string_view text, std::string& error);

// Scene data names mesh files by name: content/meshes/NAME.obj.
template <>
struct AssetTraits<Mesh> {
    static constexpr const char* folder = "meshes";
    static constexpr const char* extension = ".obj";
    [[nodiscard]] static std::shared_ptr<const Mesh> load(const std::filesystem::path& file,
                                                          std::string& error);
};

}  // namespace platform
