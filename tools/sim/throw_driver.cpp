#include "tools/sim/throw_driver.h"

#include "game/play/PlayerController.h"
#include "game/play/ScoreHandler.h"

namespace sim {

using platform::Vec3;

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
    const auto pixel = aimPixel(world_, *controllers[0], angle);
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

}  // namespace sim
