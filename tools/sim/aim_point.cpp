/*
 * Finds a screen pixel that makes the hero face a wanted floor heading. It works backwards:
 * aimPixel places trial points on the floor plane around the hero, projects each through the main
 * camera, casts the ray back into the world and measures with floorAngle where it really landed.
 * The pixel with the smallest heading error wins.
 */
#include "tools/sim/aim_point.h"

#include <algorithm>
#include <cmath>

#include "game/play/PlayerController.h"
#include "platform/physics/queries.h"
#include "platform/render/camera.h"

namespace sim {

namespace {

using platform::Vec2;
using platform::Vec3;

constexpr float kDegrees = 57.29578f;

// Wraps round the circle: for 179 and -179 the difference is 358, so the gap is 360 - 358 = 2
// degrees.
float angleGap(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360 - d);
}

}  // namespace

float floorAngle(Vec3 direction) {
    return std::atan2(direction.x, direction.z) * kDegrees;
}

std::optional<Vec2> aimPixel(platform::World& world, const PlayerController& hero, float angle) {
    platform::Camera* camera = platform::Camera::main(world);
    if (!camera) return std::nullopt;
    const float radians = angle / kDegrees;
    const Vec3 direction{std::sin(radians), 0, std::cos(radians)};
    const Vec3 from = hero.object().position();
    std::optional<Vec2> best;
    float bestGap = 1e9f;
    // The ray may strike something other than the trial point, so several distances are tried.
    // Order matters: on equal gaps the earlier reach stays.
    for (float reach : {2.0f, 1.5f, 3.0f, 1.0f, 4.0f, 6.0f}) {
        const Vec3 target = from + direction * reach;
        const Vec3 screenPoint = camera->worldToScreenPoint(target);
        const Vec2 pixel{screenPoint.x, screenPoint.y};
        platform::RaycastHit hit;
        if (!platform::physics::raycast(world, camera->screenPointToRay(pixel), hit, 1000))
            continue;
        const float gap = angleGap(floorAngle(hit.point - from), angle);
        if (gap < bestGap) {
            bestGap = gap;
            best = pixel;
        }
        if (gap < 0.01f) break;
    }
    return best;
}

}  // namespace sim
