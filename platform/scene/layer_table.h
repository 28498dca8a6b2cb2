#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>

#include "platform/scene/fields.h"

namespace platform {

class JsonReader;

// The 32 layer names and which layer pairs collide. Every pair collides unless the content's
// layer table says otherwise.
class LayerTable {
public:
    static constexpr int kCount = 32;

    LayerTable();
    // Reads {"layers": [names...], "ignoreCollisions": [["A", "B"], ["C", "*"]]}.
    // Returns false with the reader's error set when the table is malformed.
    [[nodiscard]] bool read(const Json& json, JsonReader& in);

    const std::string& name(int layer) const;
    int layerNamed(std::string_view name) const;  // -1 when no layer has that name
    bool collides(int a, int b) const;
    void setCollides(int a, int b, bool collide);

private:
    std::array<std::string, kCount> names_;
    std::array<std::bitset<kCount>, kCount> collides_;
};

}  // namespace platform
