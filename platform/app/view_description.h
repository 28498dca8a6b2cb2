#pragma once

#include <nlohmann/json.hpp>

namespace platform {

class World;

// What the main camera shows in a frame of `width` x `height` pixels, for checking a screenshot:
// {"width", "height", "frame", "time", "objects"}, each object a visible renderer's object name,
// where its bounds' centre lands on the screen (pixels, origin top-left), its depth and its
// material's colour.
nlohmann::json describeView(World& world, int width, int height);

}  // namespace platform
