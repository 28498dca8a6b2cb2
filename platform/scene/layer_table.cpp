/*
 * Keeps the layer names and a symmetric matrix of which layers collide. A new table has a few
 * built-in names and every pair colliding. read() fills a separate table from JSON and copies it
 * over this one at the end, so a failed read leaves the current table as it was.
 */
#include "platform/scene/layer_table.h"

#include "platform/core/json_reader.h"

namespace platform {

LayerTable::LayerTable() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    for (auto& row : collides_) row.set();
}

bool LayerTable::read(const Json& json, JsonReader& in) {
    const Json* layers = nullptr;
    const Json* ignore = nullptr;
    if (!in.object(json, "", {"layers", "ignoreCollisions"}) || !in.required(json, "layers", "") ||
        !in.array(json, "layers", "", layers) || !in.array(json, "ignoreCollisions", "", ignore))
        return false;
    if (layers->size() > kCount) return in.fail("layers", "expected at most 32 names");
    LayerTable table;
    // Drops the built-in names but keeps the all-colliding matrix, from which the listed pairs are
    // then removed.
    table.names_ = {};
    for (std::size_t i = 0; i < layers->size(); ++i)
        if (!in.text((*layers)[i], JsonReader::item("layers", i), table.names_[i])) return false;
    // The ignoreCollisions key is not required, so this pointer can still be null.
    for (std::size_t i = 0; ignore && i < ignore->size(); ++i) {
        const Json& pair = (*ignore)[i];
        const std::string at = JsonReader::item("ignoreCollisions", i);
        std::string a, b;
        if (!pair.is_array() || pair.size() != 2)
            return in.fail(at, "expected a pair of layer names");
        if (!in.text(pair[0], JsonReader::item(at, 0), a) ||
            !in.text(pair[1], JsonReader::item(at, 1), b))
            return false;
        // -2 stands for the wildcard and -1 for an unknown name. With "Water" as layer 4,
        // ["Water", "*"] stops layer 4 colliding with all 32 layers, itself included. The wildcard
        // is recognised only in second place.
        const int la = table.layerNamed(a), lb = b == "*" ? -2 : table.layerNamed(b);
        if (la < 0 || lb == -1)
            return in.fail(JsonReader::item(at, la < 0 ? 0 : 1),
                           "unknown layer \"" + (la < 0 ? a : b) + "\"");
        for (int other = 0; other < kCount; ++other)
            if (lb == -2 || other == lb) table.setCollides(la, other, false);
    }
    *this = table;
    return true;
}

const std::string& LayerTable::name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names_[layer] : none;
}

int LayerTable::layerNamed(std::string_view name) const {
    // Unused slots hold empty names, so an empty search would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

bool LayerTable::collides(int a, int b) const {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
    return collides_[a][b];
}

// Writes both halves so that the order of the layers never matters. Both indices must be from 0 to
// 31; only collides() checks them.
void LayerTable::setCollides(int a, int b, bool collide) {
    collides_[a][b] = collide;
    collides_[b][a] = collide;
}

}  // namespace platform
