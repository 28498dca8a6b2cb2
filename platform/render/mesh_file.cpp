#include "platform/render/mesh_file.h"

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

namespace platform {

namespace {

struct Corner {
    int v = 0, vt = 0, vn = 0;  // zero-based; -1 for none
    auto operator<=>(const Corner&) const = default;
};

// A 1-based (or negative, counting back) OBJ index into a list of `count`; -1 when out of range.
int resolve(int index, std::size_t count) {
    const int n = static_cast<int>(count);
    const int i = index > 0 ? index - 1 : n + index;
    return i >= 0 && i < n ? i : -1;
}

bool parseCorner(const std::string& text, std::size_t counts[3], Corner& out) {
    std::array<int, 3> parts{0, 0, 0};
    std::array<bool, 3> given{false, false, false};
    std::size_t part = 0, start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '/') continue;
        if (part > 2) return false;
        if (i > start) {
            try {
                std::size_t used = 0;
                parts[part] = std::stoi(text.substr(start, i - start), &used);
                if (used != i - start) return false;
            } catch (...) {
                return false;
            }
            given[part] = true;
        }
        ++part;
        start = i + 1;
    }
    if (!given[0]) return false;
    int* fields[3] = {&out.v, &out.vt, &out.vn};
    for (int k = 0; k < 3; ++k) {
        *fields[k] = given[k] ? resolve(parts[k], counts[k]) : -1;
        if (given[k] && *fields[k] < 0) return false;
    }
    return true;
}

Vec3 mirror(Vec3 v) {
    return {v.x, v.y, -v.z};
}

}  // namespace

std::optional<Mesh> readObj(std::istream& in, std::string& error) {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    Mesh mesh;
    std::map<Corner, std::uint32_t> shared;  // corners with a normal are shared between faces
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#') continue;
        if (kind == "v" || kind == "vn") {
            Vec3 p;
            if (!(words >> p.x >> p.y >> p.z)) return fail("expected three numbers");
            (kind == "v" ? positions : normals).push_back(mirror(p));
        } else if (kind == "vt") {
            Vec2 t;
            if (!(words >> t.x >> t.y)) return fail("expected two numbers");
            uvs.push_back(t);
        } else if (kind == "f") {
            std::size_t counts[3] = {positions.size(), uvs.size(), normals.size()};
            std::vector<Corner> corners;
            for (std::string word; words >> word;) {
                Corner c;
                if (!parseCorner(word, counts, c)) return fail("bad face corner \"" + word + "\"");
                corners.push_back(c);
            }
            if (corners.size() < 3) return fail("a face needs three corners");
            // Mirrored, the corners keep their front only in the reverse order.
            for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
                const Corner tri[3] = {corners[0], corners[k + 1], corners[k]};
                const Vec3 a = positions[tri[0].v], b = positions[tri[1].v],
                           c = positions[tri[2].v];
                const Vec3 faceNormal = normalize(cross(b - a, c - a));
                for (const Corner& corner : tri) {
                    const bool smooth = corner.vn >= 0;
                    if (smooth) {
                        if (auto it = shared.find(corner); it != shared.end()) {
                            mesh.indices.push_back(it->second);
                            continue;
                        }
                    }
                    const auto index = static_cast<std::uint32_t>(mesh.vertices.size());
                    mesh.vertices.push_back(positions[corner.v]);
                    mesh.normals.push_back(smooth ? normalize(normals[corner.vn]) : faceNormal);
                    mesh.uvs.push_back(corner.vt >= 0 ? uvs[corner.vt] : Vec2{});
                    mesh.indices.push_back(index);
                    if (smooth) shared.emplace(corner, index);
                }
            }
        }
    }
    if (mesh.indices.empty()) return fail("no faces");
    mesh.recalculateBounds();
    return mesh;
}

std::shared_ptr<const Mesh> AssetTraits<Mesh>::load(const std::filesystem::path& file,
                                                    std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.filename().string();
        return nullptr;
    }
    std::string why;
    auto mesh = readObj(in, why);
    if (!mesh) {
        error = file.filename().string() + ": " + why;
        return nullptr;
    }
    return std::make_shared<const Mesh>(std::move(*mesh));
}

}  // namespace platform
