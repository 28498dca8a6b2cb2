#include "platform/scene/layer_table.h"

namespace platform {

LayerTable::LayerTable() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    for (auto& row : collides_) row.set();
}

bool LayerTable::read(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object with \"layers\"";
        return false;
    }
    LayerTable table;
    table.names_ = {};
    const auto layers = json.find("layers");
    if (layers == json.end() || !layers->is_array() || layers->size() > kCount) {
        error = "\"layers\" must be an array of at most 32 names";
        return false;
    }
    for (std::size_t i = 0; i < layers->size(); ++i) {
        if (!(*layers)[i].is_string()) {
            error = "layer " + std::to_string(i) + " must be a name";
            return false;
        }
        table.names_[i] = (*layers)[i].get<std::string>();
    }
    if (const auto ignore = json.find("ignoreCollisions"); ignore != json.end()) {
        if (!ignore->is_array()) {
            error = "\"ignoreCollisions\" must be an array of layer name pairs";
            return false;
        }
        for (const auto& pair : *ignore) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                !pair[1].is_string()) {
                error = "each entry of \"ignoreCollisions\" must be a pair of layer names";
                return false;
            }
            const std::string a = pair[0].get<std::string>(), b = pair[1].get<std::string>();
            const int la = table.layerNamed(a), lb = b == "*" ? -2 : table.layerNamed(b);
            if (la < 0 || lb == -1) {
                error = "unknown layer \"" + (la < 0 ? a : b) + "\" in \"ignoreCollisions\"";
                return false;
            }
            for (int other = 0; other < kCount; ++other)
                if (lb == -2 || other == lb) table.setCollides(la, other, false);
        }
    }
    *this = table;
    return true;
}

const std::string& LayerTable::name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names_[layer] : none;
}

int LayerTable::layerNamed(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

bool LayerTable::collides(int a, int b) const {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
    return collides_[a][b];
}

void LayerTable::setCollides(int a, int b, bool collide) {
    collides_[a][b] = collide;
    collides_[b][a] = collide;
}

}  // namespace platform
