#include "tools/sim/throw_driver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/play/CharacterAnimation.h"
#include "game/play/GameManager.h"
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
    PlayerController* thrower = hero();
    if (awaitingThrow_ && (!thrower || thrower->_inputDisabled)) {
        made_.pop_back();
        awaitingThrow_ = false;
        withdrawn_ = true;
        phase_ = Phase::Idle;
        return;
    }
    if (phase_ == Phase::Idle || !thrower) return;
    // The camera may have moved since the press (the zoom), so each frame aims afresh.
    if (const auto pixel = aimPixel(*thrower, made_.back().asked)) lastPixel_ = *pixel;
    if (phase_ == Phase::Drag) {
        feed(platform::InputEvent::Kind::Move, lastPixel_);
        phase_ = Phase::Release;
    } else {
        feed(platform::InputEvent::Kind::Up, lastPixel_);
        phase_ = Phase::Idle;
    }
}

bool ThrowDriver::tryThrow(float angle) {
    if (pressing() || awaitingThrow_ || ScoreHandler::curNumberOfThrows < 1) return false;
    PlayerController* thrower = hero();
    if (!thrower || !readyToThrow(*thrower)) return false;
    const auto pixel = aimPixel(*thrower, angle);
    if (!pixel) return false;
    made_.push_back({angle, std::nullopt});
    awaitingThrow_ = true;
    lastPixel_ = *pixel;
    feed(platform::InputEvent::Kind::Down, *pixel);
    phase_ = Phase::Drag;
    return true;
}

bool ThrowDriver::takeWithdrawn() {
    return std::exchange(withdrawn_, false);
}

bool ThrowDriver::readyToThrow(const PlayerController& hero) {
    if (hero._inputDisabled || hero._aimActivated) return false;
    if (GameManager::current && GameManager::current->isInvoking("LevelCompleted")) return false;
    const CharacterAnimation* animation = hero._animation.get();
    if (!animation) return true;
    if (animation->IsThrow()) return false;
    // Pressed before the throw's clip has handed back to idle, the press would be lost.
    const platform::Animator* animator = animation->_animator.get();
    return !animator || (animator->currentStateName() == "idle" && !animator->isInTransition());
}

PlayerController* ThrowDriver::hero() {
    // Each level has its own hero; the search runs again once the one found is gone.
    if (!hero_ || hero_->object().destroyed()) {
        auto controllers = world_.findComponents<PlayerController>();
        hero_ = controllers.empty() ? nullptr : controllers[0];
    }
    return hero_.get();
}

void ThrowDriver::feed(platform::InputEvent::Kind kind, Vec2 pixel) {
    script_.add({clock_(), kind, pixel});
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
