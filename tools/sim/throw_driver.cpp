#include "tools/sim/throw_driver.h"

#include <utility>

#include "game/play/CharacterAnimation.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerController.h"
#include "game/play/ScoreHandler.h"

namespace sim {

using platform::Vec2;
using platform::Vec3;

void ThrowDriver::beforeFrame() {
    // Each level's hero makes its own throw event.
    const auto& event = PlayerController::throwEvent;
    if (watched_.lock() != event) {
        watched_ = event;
        PlayerController::throwEvent->add(
            [this](Vec3 direction, Vec3, bool) {
                if (awaitingThrow_) {
                    made_.back().used = floorAngle(direction);
                    made_.back().at = world_.time().now();
                }
                awaitingThrow_ = false;
            },
            token_);
    }
    PlayerController* thrower = hero();
    if (awaitingThrow_ && (!thrower || thrower->_inputDisabled || dropped(*thrower))) {
        made_.pop_back();
        awaitingThrow_ = false;
        withdrawn_ = true;
        phase_ = Phase::Idle;
        return;
    }
    if (phase_ == Phase::Idle || !thrower) return;
    // The camera may have moved since the press (the zoom), so each frame aims afresh.
    if (const auto pixel = aimPixel(world_, *thrower, made_.back().asked)) lastPixel_ = *pixel;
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
    const auto pixel = aimPixel(world_, *thrower, angle);
    if (!pixel) return false;
    made_.push_back({angle, std::nullopt, std::nullopt});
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
    if (GameManager::IsLevelDecided()) return false;
    const CharacterAnimation* animation = hero._animation.get();
    if (!animation) return true;
    if (animation->IsThrow()) return false;
    // Pressed before the throw's clip has handed back to idle, the press would be lost.
    const platform::Animator* animator = animation->_animator.get();
    return !animator || (animator->currentStateName() == "idle" && !animator->isInTransition());
}

// Released, the throw's release moment came and went with no shield leaving the hand.
bool ThrowDriver::dropped(const PlayerController& hero) const {
    return phase_ == Phase::Idle && !hero._aimActivated && hero._releasedThrows.empty();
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

}  // namespace sim
