#pragma once

#include <optional>

#include "platform/core/math.h"

class PlayerController;

namespace platform {
class World;
}

namespace sim {

// The heading of a direction on the floor, in degrees: 0 along +z, 90 along +x.
float floorAngle(platform::Vec3 direction);

// A screen point (pixels, origin bottom-left) whose camera ray lands where the hero, aiming at
// it, faces `angle` degrees on the floor; none without a camera or a floor under the ray.
std::optional<platform::Vec2> aimPixel(platform::World& world, const PlayerController& hero,
                                       float angle);

}  // namespace sim
