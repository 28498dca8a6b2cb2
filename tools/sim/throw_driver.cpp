#include "tools/sim/throw_driver.h"

#include <algorithm>
#include <cmath>

#include "game/play/PlayerController.h"
#include "game/play/ScoreHandler.h"
#include "platform/physics/queries.h"
#include "platform/render/camera.h"

namespace sim {

namespace {

using platform::Vec2;
using platform::Vec3;

constexpr float kDegrees = 57.29578f;

float angleGap(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360 - d);
}

}  // namespace

float floorAngle(Vec3 direction) {
    return std::atan2(direction.x, direction.z) * kDegrees;
}

void ThrowDriver::beforeFrame() {
    // Each level's hero makes its own throw event.
    const auto& event = PlayerController::throwEvent;
    if (event && watched_.lock() != event) {
        watched_ = event;
        PlayerController::throwEvent->add(
            [this](Vec3 direction, Vec3, bool) {
                if (awaitingThrow_) made_.back().used = floorAngle(direction);
                awaitingThrow_ = false;
            },
            token_);
    }
    // The release has been fed once the runner is past its time.
    if (pressing_ && runner_.elapsed() > releaseAt_ + 1e-9) pressing_ = false;
}

bool ThrowDriver::tryThrow(float angle) {
    if (pressing_ || awaitingThrow_ || ScoreHandler::curNumberOfThrows < 1) return false;
    auto controllers = world_.findComponents<PlayerController>();
    if (controllers.empty() || !readyToThrow(*controllers[0])) return false;
    const auto pixel = aimPixel(*controllers[0], angle);
    if (!pixel) return false;
    made_.push_back({angle, std::nullopt});
    pressing_ = true;
    awaitingThrow_ = true;
    // Down, a frame of drag, then the release.
    const double t = runner_.elapsed();
    auto& script = runner_.script();
    script.add({t, platform::InputEvent::Kind::Down, *pixel});
    script.add({t + kFrame, platform::InputEvent::Kind::Move, *pixel});
    script.add({t + 2 * kFrame, platform::InputEvent::Kind::Up, *pixel});
    releaseAt_ = t + 2 * kFrame;
    return true;
}

bool ThrowDriver::readyToThrow(const PlayerController& hero) {
    return !hero._inputDisabled && !hero._aimActivated &&
           !(hero._animation && hero._animation->IsThrow());
}

// A screen point whose camera ray lands where the hero, aiming at it, faces `angle`.
std::optional<Vec2> ThrowDriver::aimPixel(const PlayerController& hero, float angle) {
    platform::Camera* camera = platform::Camera::main(world_);
    if (!camera) return std::nullopt;
    const float radians = angle / kDegrees;
    const Vec3 direction{std::sin(radians), 0, std::cos(radians)};
    const Vec3 from = hero.object().position();
    std::optional<Vec2> best;
    float bestGap = 1e9f;
    for (float reach : {2.0f, 1.5f, 3.0f, 1.0f, 4.0f, 6.0f}) {
        const Vec3 target = from + direction * reach;
        const Vec3 screenPoint = camera->worldToScreenPoint(target);
        const Vec2 pixel{screenPoint.x, screenPoint.y};
        platform::RaycastHit hit;
        if (!platform::physics::raycast(world_, camera->screenPointToRay(pixel), hit, 1000))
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
