/*
 * Turns OBJ text into a Mesh in one pass. Position, uv and normal lines fill lists, and each face
 * line resolves its corners against those lists, splits into triangles and appends mesh vertices
 * and indices. Corners with a normal go through SharedCorners, so neighbouring faces reuse a
 * vertex, while corners without one get a vertex per triangle. The first bad line that is read
 * ends the pass with its number in the error, to which the asset loader adds the file name.
 */
#include "platform/render/mesh_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/core/format.h"
#include "platform/storage/storage.h"

namespace platform {

namespace {

// Two corners may share a mesh vertex only when all three indices agree, so a position on a uv
// seam or a hard edge gets several vertices.
struct Corner {
    int v = 0, vt = 0, vn = 0;  // zero-based; -1 for none
    bool operator==(const Corner&) const = default;
};

// The mesh vertices made from corners with a normal, which faces share: for each file position
// a chain of the vertices at it.
class SharedCorners {
public:
    // The vertex made for `c`, or -1.
    int find(const Corner& c) const {
        // The table grows only as far as the highest position added, so a position past its end
        // has no vertex yet.
        if (static_cast<std::size_t>(c.v) >= first_.size()) return -1;
        for (int i = first_[c.v]; i >= 0; i = next_[i])
            if (corners_[i] == c) return vertices_[i];
        return -1;
    }
    void add(const Corner& c, int vertex) {
        if (static_cast<std::size_t>(c.v) >= first_.size()) first_.resize(c.v + 1, -1);
        corners_.push_back(c);
        vertices_.push_back(vertex);
        // The new entry goes to the front of its chain, so the old head must be saved here before
        // first_ is overwritten. With entries 0 and then 3 at position 5, first_[5] is 3, next_[3]
        // is 0 and next_[0] is -1.
        next_.push_back(first_[c.v]);
        first_[c.v] = static_cast<int>(corners_.size()) - 1;
    }

private:
    std::vector<int> first_;  // by file position: the newest entry, or -1
    std::vector<Corner> corners_;
    std::vector<int> vertices_, next_;
};

// Splits one line into words, without copying.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}
    bool next(std::string_view& word) {
        const auto start = rest_.find_first_not_of(" \t\r");
        if (start == std::string_view::npos) return false;
        rest_.remove_prefix(start);
        // For the last word find_first_of gives npos, the largest size_t, which min cuts down to
        // what is left.
        const auto end = std::min(rest_.find_first_of(" \t\r"), rest_.size());
        word = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return true;
    }

private:
    std::string_view rest_;
};

bool parseWhole(std::string_view text, int& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto value = parseNumber<int>(text);
    if (value) out = *value;
    return value.has_value();
}

bool parseWhole(std::string_view text, float& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return parseFloat(text, out);
}

// `count` finite numbers from the words that follow.
bool readFloats(Words& words, int count, float* out) {
    std::string_view word;
    for (int i = 0; i < count; ++i)
        if (!words.next(word) || !parseWhole(word, out[i]) || !std::isfinite(out[i])) return false;
    return true;
}

// A 1-based (or negative, counting back) OBJ index into a list of `count`; -1 when out of range.
int resolve(int index, std::size_t count) {
    const long long n = static_cast<long long>(count);
    // With 8 entries, 1 gives 0 and -1 gives 7, the newest. 0 is no valid OBJ index: it gives 8,
    // which the range test turns into -1. The wide type keeps extreme indices from overflowing.
    const long long i = index > 0 ? index - 1LL : n + index;
    return i >= 0 && i < n ? static_cast<int>(i) : -1;
}

bool parseCorner(std::string_view text, const std::array<std::size_t, 3>& counts, Corner& out) {
    std::array<int*, 3> fields{&out.v, &out.vt, &out.vn};
    out = {-1, -1, -1};
    std::size_t part = 0;
    // Each round takes the text up to the next slash. "7//2" gives a position, an empty uv that
    // stays -1, and a normal; an empty position or a fourth part is an error.
    for (;; ++part) {
        if (part > 2) return false;
        const auto slash = text.find('/');
        const std::string_view number = text.substr(0, slash);
        if (!number.empty()) {
            int index = 0;
            if (!parseWhole(number, index)) return false;
            *fields[part] = resolve(index, counts[part]);
            if (*fields[part] < 0) return false;
        } else if (part == 0) {
            return false;
        }
        if (slash == std::string_view::npos) break;
        text.remove_prefix(slash + 1);
    }
    return true;
}

// Flips handedness. Positions and normals both pass through here, so they stay consistent with
// each other.
Vec3 mirror(Vec3 v) {
    return {v.x, v.y, -v.z};
}

}  // namespace

std::optional<Mesh> readObj(std::string_view text, std::string& error) {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    Mesh mesh;
    SharedCorners shared;
    std::vector<Corner> corners;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNumber;
        const auto newline = std::min(text.find('\n'), text.size());
        Words words(text.substr(0, newline));
        // Skips the newline too; a last line without one stops at the end of the text, which ends
        // the loop.
        text.remove_prefix(std::min(newline + 1, text.size()));
        std::string_view kind;
        if (!words.next(kind) || kind.front() == '#') continue;
        if (kind == "v" || kind == "vn") {
            Vec3 p;
            if (!readFloats(words, 3, &p.x)) return fail("expected three numbers");
            (kind == "v" ? positions : normals).push_back(mirror(p));
        } else if (kind == "vt") {
            Vec2 t;
            if (!readFloats(words, 2, &t.x)) return fail("expected two numbers");
            uvs.push_back(t);
        } else if (kind == "f") {
            // Counts as of this line: a face can refer only to entries above it, and negative
            // indices count back from here.
            const std::array<std::size_t, 3> counts{positions.size(), uvs.size(), normals.size()};
            corners.clear();
            for (std::string_view word; words.next(word);) {
                Corner c;
                if (!parseCorner(word, counts, c))
                    return fail("bad face corner \"" + std::string(word) + "\"");
                corners.push_back(c);
            }
            if (corners.size() < 3) return fail("a face needs three corners");
            // Mirrored, the corners keep their front only in the reverse order.
            for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
                // The fan turns around corner 0: a quad 0 1 2 3 becomes (0, 2, 1) and (0, 3, 2).
                const Corner tri[3] = {corners[0], corners[k + 1], corners[k]};
                const Vec3 a = positions[tri[0].v], b = positions[tri[1].v],
                           c = positions[tri[2].v];
                // Taken after mirroring and reordering, so it points out of the front face as Mesh
                // requires.
                const Vec3 faceNormal = normalize(cross(b - a, c - a));
                for (const Corner& corner : tri) {
                    const bool smooth = corner.vn >= 0;
                    // Only corners with a normal are looked up. A flat corner's normal belongs to
                    // this one triangle, so sharing its vertex would give another face the wrong
                    // shading.
                    if (const int made = smooth ? shared.find(corner) : -1; made >= 0) {
                        mesh.indices.push_back(static_cast<std::uint32_t>(made));
                        continue;
                    }
                    const auto index = static_cast<std::uint32_t>(mesh.vertices.size());
                    mesh.vertices.push_back(positions[corner.v]);
                    mesh.normals.push_back(smooth ? normalize(normals[corner.vn]) : faceNormal);
                    mesh.uvs.push_back(corner.vt >= 0 ? uvs[corner.vt] : Vec2{});
                    mesh.indices.push_back(index);
                    if (smooth) shared.add(corner, static_cast<int>(index));
                }
            }
        }
    }
    // Tests the indices, since a file may hold positions and still draw nothing. The error carries
    // the number of the last line read, 0 for empty text.
    if (mesh.indices.empty()) return fail("no faces");
    mesh.recalculateBounds();
    return mesh;
}

std::shared_ptr<const Mesh> AssetTraits<Mesh>::load(const std::filesystem::path& file,
                                                    std::string& error) {
    std::string why;
    const auto text = storage::readFile(file, &why);
    if (!text) {
        error = "cannot read " + file.filename().string() + ": " + why;
        return nullptr;
    }
    auto mesh = readObj(*text, why);
    if (!mesh) {
        error = file.filename().string() + ": " + why;
        return nullptr;
    }
    return std::make_shared<const Mesh>(std::move(*mesh));
}

}  // namespace platform
