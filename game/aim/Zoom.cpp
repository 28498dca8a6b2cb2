/*
 * Switches the world between normal speed and slow motion, with `isSlowMoActivated` guarding
 * against a second start. `SlowMo` scales time and raises one camera's priority; `TurnOffSlowMo`
 * undoes both, and runs on a completed level, on `Deactivate` and on destruction. The static calls
 * go through `current` and do nothing while it is empty.
 */
#include "game/aim/Zoom.h"

#include "game/Singleton.h"
#include "game/play/GameManager.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace {
constexpr float kNormalFixedStep = 0.02f;
constexpr int kZoomPriority = 100;
}  // namespace

void Zoom::awake() {
    if (!claimSingleton(current, *this)) return;
}

void Zoom::start() {
    listen(GameManager::levelCompletedEvent, [this] { TurnOffSlowMo(); });
    if (platform::Camera* main = platform::Camera::main(world())) {
        const platform::Vec3 at = main->object().position();
        if (_targetCamera) _targetCamera->object().setPosition(at);
        if (_panoramaCamera) _panoramaCamera->object().setPosition(at);
    }
}

void Zoom::onDestroy() {
    TurnOffSlowMo();
}

void Zoom::Activate(platform::Object* cameraTarget, bool panorama) {
    if (Zoom* zoom = current.get()) zoom->SlowMo(cameraTarget, panorama);
}

void Zoom::Deactivate() {
    if (Zoom* zoom = current.get()) zoom->TurnOffSlowMo();
}

void Zoom::SlowMo(platform::Object* cameraTarget, bool panorama) {
    if (isSlowMoActivated) return;
    platform::VirtualCamera* camera = panorama ? _panoramaCamera.get() : _targetCamera.get();
    platform::Time& time = world().time();
    // With the default scale of 0.3 the physics step becomes 0.3 * 0.02 = 0.006 s of game time,
    // which still gives 50 steps per real second.
    time.timeScale = _slowMoScale;
    // As many physics steps per real second as at normal speed.
    time.fixedDeltaTime = time.timeScale * kNormalFixedStep;
    // Without a camera time still slows; only the view stays as it was.
    if (camera) {
        camera->priority = kZoomPriority;
        camera->lookAt = cameraTarget;
        camera->follow = cameraTarget;
    }
    isSlowMoActivated = true;
}

// Writes fixed normal values instead of restoring saved ones, so it can run when no zoom is on,
// but it also replaces any other time scale in force.
void Zoom::TurnOffSlowMo() {
    platform::Time& time = world().time();
    time.timeScale = 1;
    time.fixedDeltaTime = kNormalFixedStep;
    if (_panoramaCamera) _panoramaCamera->priority = 0;
    if (_targetCamera) _targetCamera->priority = 0;
    isSlowMoActivated = false;
}

void Zoom::describe(platform::Fields<Zoom>& f) {
    f.field("_targetCamera", &Zoom::_targetCamera)
        .field("_panoramaCamera", &Zoom::_panoramaCamera)
        .field("_slowMoScale", &Zoom::_slowMoScale);
}
