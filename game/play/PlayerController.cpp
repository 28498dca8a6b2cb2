/*
 * Turns a touch or mouse press into an aim and each release into a queued throw. While the press
 * is held, update() has Aim() refresh throwDirection and the preview line; letting go stores that
 * direction in _releasedThrows and starts the throw clip. The shield leaves later, when the
 * animation's throw event calls Throw(), which takes the oldest direction and hands it to
 * launch(). The held shield hears of it through the static throwEvent and flies off by itself. The
 * throw count in ScoreHandler drops at launch, not at release, so the queue has to be counted in
 * when a new press is judged.
 */
#include "game/play/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "game/objects/AudioManager.h"
#include "game/play/GameManager.h"
#include "game/play/PauseMenu.h"
#include "game/play/ScoreHandler.h"
#include "game/play/Shield.h"
#include "game/play/UIMain.h"
#include "platform/physics/queries.h"
#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"
#include "platform/scene/object_desc.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/ui/pointer_blocker.h"

using platform::Vec3;

namespace {

constexpr float kCameraRayLength = 1000;
constexpr float kPreviewLength = 100;

// Counts throws not launched yet, including those a waiting release has claimed: the hand must
// still be filled for them. New presses are judged by throwsLeftToRelease() instead.
bool throwsLeft() {
    return ScoreHandler::curNumberOfThrows >= 1;
}

// An index read from the settings store, kept inside the list it picks from.
template <class T>
std::size_t storedChoice(const platform::Settings& settings, const char* key,
                         const std::vector<T>& list) {
    // With three entries, a stored 3 or -1 falls back to 0. An empty list also gives 0, so callers
    // must check for that before indexing.
    const int stored = settings.getInt(key, 0);
    return stored >= 0 && static_cast<std::size_t>(stored) < list.size() ? stored : 0;
}

}  // namespace

// A shield subscribes to whichever event is current when it is enabled, so the replacement has to
// be in place before start() spawns the first one.
void PlayerController::onEnable() {
    throwEvent = std::make_shared<ThrowEvent>();
    _inputDisabled = false;
}

void PlayerController::onDisable() {
    throwEvent = std::make_shared<ThrowEvent>();
}

// The order matters: SpawnShield() does nothing without _shieldPrefab, and the aim's width is read
// from the shield it puts in the hand. If none is spawned, _aimRayOffset keeps its value, 0 by
// default, and the three preview rays coincide.
void PlayerController::start() {
    if (_lineRenderer) _lineMaterial = _lineRenderer->material();
    if (!listShield.empty()) _shieldPrefab = listShield[storedChoice(world().settings(), "shield", listShield)];
    _aimActivated = false;
    SpawnShield();
    // The aim's swept path is as wide as the chosen shield.
    if (auto* held = _shield.get())
        if (auto* shield = held->getComponent<Shield>(); shield && shield->capsuleCollider)
            _aimRayOffset = shield->capsuleCollider->radius();
    listen(GameManager::levelCompletedEvent, [this] { DisableInput(); });
    listen(GameManager::levelCompletedEvent, [this] { VictoryAnimation(); });
    listen(GameManager::gameOverEvent, [this] { DisableInput(); });
    listen(GameManager::gameOverEvent, [this] { DefeatAnimation(); });
    // The clip sets the timing: its events refill the hand and let the shield go, so a release by
    // the player merely queues.
    if (auto* animation = _animation.get()) {
        listen(*animation->spawnShieldEvent, [this] { SpawnShield(); });
        listen(*animation->throwEvent, [this] { Throw(); });
    }
    SetSkins();
}

void PlayerController::update() {
    if (PauseMenu::IsPaused()) {
        // A release while paused would throw unseen: the aim is dropped instead.
        if (_aimActivated) cancelAim();
    } else if (!_inputDisabled) {
        // With a finger down but no unclaimed throw, the mouse path runs; its press makes the same
        // check, so no aim begins there either.
        if (world().input().touchCount() > 0 && throwsLeftToRelease())
            handleTouch();
        else
            handleMouse();
    }
    // The throw clip's spawn moment clears the throw; a release still waiting takes it up again.
    if (_animation && !_releasedThrows.empty() && !_animation->IsThrow())
        _animation->IsThrow(true);
    turnModelBack();
}

// Follows the first touch alone. The UI is checked just at the start, so a drag that begins on a
// button never aims, while one that later crosses a button goes on aiming. A finger held still
// keeps refreshing the preview, since what lies in its path may move.
void PlayerController::handleTouch() {
    const platform::Touch& touch = world().input().touch(0);
    switch (touch.phase) {
        case platform::TouchPhase::Began:
            if (!platform::ui::isPointerOverUI(world(), touch.fingerId)) beginAim();
            break;
        case platform::TouchPhase::Moved:
        case platform::TouchPhase::Stationary:
            if (_aimActivated) Aim(pointerRay(touch.position));
            break;
        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Canceled:
            if (_aimActivated && hasValidAimPoint()) releaseAim();
            break;
    }
}

// beginAim() sets _aimActivated before the held check below, so a press aims in the same frame and
// even a quick click can have a target by its release.
void PlayerController::handleMouse() {
    platform::Input& input = world().input();
    if (input.mouseButtonDown(0) && throwsLeftToRelease() &&
        !platform::ui::isPointerOverUI(world()))
        beginAim();
    if (input.mouseButton(0) && _aimActivated)
        Aim(pointerRay(input.mousePosition()));
    else if (input.mouseButtonUp(0) && hasValidAimPoint() && _aimActivated)
        releaseAim();
}

void PlayerController::beginAim() {
    _aimActivated = true;
    if (_animation) _animation->IsAim(true);
    // The hand can be empty here, when the clip has not yet refilled it or the held shield was
    // destroyed.
    if (!hasShieldInHand()) SpawnShield();
}

void PlayerController::releaseAim() {
    _aimActivated = false;
    // The aim is fixed now: a drag that starts before this shield leaves aims the next one.
    _releasedThrows.push_back(throwDirection);
    // The preview line stays on after the release; launch() or cancelAim() switches it off.
    if (_animation) {
        _animation->IsAim(false);
        _animation->IsThrow(true);
    }
}

// Drops the current press without queueing or spending a throw. Releases already waiting keep
// their place.
void PlayerController::cancelAim() {
    _aimActivated = false;
    if (_animation) _animation->IsAim(false);
    if (_lineRenderer) _lineRenderer->setEnabled(false);
}

// A press can aim only a throw that no earlier release has claimed yet.
bool PlayerController::throwsLeftToRelease() const {
    // With 2 throws left and one release waiting, 2 - 1 = 1 allows another press; with two
    // waiting, 0 refuses it. The cast keeps the subtraction signed, as an unsigned result below
    // zero would wrap to a huge number.
    return ScoreHandler::curNumberOfThrows - static_cast<int>(_releasedThrows.size()) >= 1;
}

// Zero stands for no point found yet. Nothing here clears _targetPoint between throws, so it holds
// the last point that Aim() met.
bool PlayerController::hasValidAimPoint() const {
    return _targetPoint != Vec3::zero();
}

platform::Ray PlayerController::pointerRay(platform::Vec2 screenPoint) const {
    platform::Camera* camera = platform::Camera::main(world());
    return camera ? camera->screenPointToRay(screenPoint) : platform::Ray{};
}

// Eases the model back to its unrotated pose between throws. It waits while the aim or throw flag
// is set, or it would fight the yaw that Aim() gives.
void PlayerController::turnModelBack() {
    platform::Object* model = _modelTransform.get();
    if (!model || (_animation && (_animation->IsThrow() || _animation->IsAim()))) return;
    if (sqrLength(model->rotation().eulerAngles()) < 1e-10f) return;
    // At a frame time of 0.02 s the weight is 0.08, about 8% of the remaining turn. From 0.25 s up
    // the clamp holds it at 1, so a slow frame can't overshoot.
    const float weight = std::clamp(4 * world().time().deltaTime, 0.0f, 1.0f);
    model->setRotation(platform::nlerp(model->rotation(), platform::Quat::identity(), weight));
}

// Works in two stages: the pointer's ray finds a point in the world, then rays from the hero
// towards it find how far the preview reaches. If the first ray meets nothing, the previous
// target, direction and line stay as they were.
void PlayerController::Aim(const platform::Ray& ray) {
    if (_lineRenderer) _lineRenderer->setEnabled(true);
    platform::RaycastHit cameraHit;
    if (!platform::physics::raycast(world(), ray, cameraHit, kCameraRayLength)) return;

    const Vec3 p = object().position();
    const Vec3 origin{p.x, p.y + _aimYOffset, p.z};
    const Vec3 side = cross(normalize(throwDirection), Vec3::up()) * _aimRayOffset;
    // The target takes the origin's height, which makes throwDirection horizontal whatever the
    // pointer hit.
    _targetPoint = {cameraHit.point.x, origin.y, cameraHit.point.z};
    throwDirection = _targetPoint - origin;
    const Vec3 d = normalize(throwDirection);

    // Three parallel rays as far apart as the shield is wide find where the preview stops.
    const Vec3 starts[] = {origin, origin + side, origin - side};
    std::vector<Vec3> hits;
    std::optional<Vec3> centralHit;
    for (const Vec3& start : starts) {
        platform::RaycastHit hit;
        if (!platform::physics::raycast(world(), {start, d}, hit, kPreviewLength, _aimLayers.value))
            continue;
        // start refers into the array itself, so its address tells the central ray from the side
        // ones.
        if (&start == &starts[0]) centralHit = hit.point;
        hits.push_back(hit.point);
    }
    float shortest = std::numeric_limits<float>::infinity();
    for (const Vec3 q : hits) {
        const float distance = platform::distance(origin, q);
        // If the centre hits at 10, a side hit at 9.5 changes nothing, while one at 8.5 shortens
        // the line. The first hit found always beats the initial infinity, so a side ray counts
        // alone when the centre misses.
        if (shortest - distance > 1) shortest = distance;  // a side only wins by more than 1
    }
    // With no hit shortest is still infinite, and the line takes the full kPreviewLength.
    const float drawn = std::min(shortest, kPreviewLength);
    for (const Vec3& start : starts) platform::debugDraw(world()).ray(start, d * drawn, {0, 1, 0, 1}, 0);

    const Vec3 end = origin + d * drawn;
    if (_lineRenderer) _lineRenderer->setPositions({origin, end});
    const float k = std::nearbyint(2 * platform::distance(origin, end));
    if (_lineMaterial) _lineMaterial->setVector("_mainTextureScale", {k / 2, 1, 0, 0});

    if (platform::Object* model = _modelTransform.get()) {
        // With no central hit the model faces along the aim instead of the world origin.
        const Vec3 facing = centralHit ? *centralHit - model->position() : d;
        if (sqrLength(facing) > 0) {
            // Keeping just the yaw leaves the model upright when the hit lies above or below it.
            const float yaw = platform::Quat::lookRotation(facing, Vec3::up()).eulerAngles().y;
            model->setRotation(platform::Quat::euler(0, yaw, 0));
        }
    }
}

// The release moment throws the oldest release waiting. Nothing is spent unless a shield leaves
// the hand: none is thrown without a release, with the hand empty (a held shield that left the
// view is gone) or once the level is decided.
void PlayerController::Throw() {
    if (_releasedThrows.empty()) return;
    const Vec3 aimed = _releasedThrows.front();
    // Removed before the checks, so a release that can't launch is used up and not tried again at
    // the next release moment.
    _releasedThrows.pop_front();
    if (hasShieldInHand() && !_inputDisabled && !GameManager::IsLevelDecided()) launch(aimed);
    // A release made meanwhile keeps the hero throwing.
    if (_animation) _animation->IsThrow(!_releasedThrows.empty());
}

void PlayerController::launch(Vec3 aimed) {
    // Must come before the event is raised: with one throw left the count reaches 0 and the shield
    // is told it is the last.
    ScoreHandler::curNumberOfThrows -= 1;
    if (_lineRenderer) _lineRenderer->setEnabled(false);
    // Lets go of the reference so the hand counts as empty and SpawnShield() can refill it while
    // this shield flies.
    _shield.reset();
    const Vec3 pivot = _shieldPivotPoint ? _shieldPivotPoint->position() : object().position();
    const Vec3 c = object().position();
    const Vec3 d = normalize(aimed);
    // The hand's horizontal distance from the hero, used along the aim so that the shield starts
    // on the aimed line and not off to the side. A pivot 0.3 and 0.4 away on x and z puts the
    // launch point 0.5 ahead.
    const float h =
        std::sqrt((c.x - pivot.x) * (c.x - pivot.x) + (c.z - pivot.z) * (c.z - pivot.z));
    const Vec3 launchPoint = c + d * h;
    throwEvent->raise(d, launchPoint, ScoreHandler::curNumberOfThrows <= 0);
    if (!_throwClips.empty()) {
        const int index = world().random().range(0, static_cast<int>(_throwClips.size()));
        const float pitch = world().random().range(0.9f, 1.2f);
        if (_throwClips[index])
            AudioManager::PlayClipAtPosition(world(), _throwClips[index], c, 1, 10, pitch, nullptr);
    }
    UIMain::DestroyThrowImage();
}

// Called at the start, on a press and by the clip, so the guards make repeated calls harmless: one
// shield at a time, and none once the count is 0.
void PlayerController::SpawnShield() {
    if (hasShieldInHand() || !throwsLeft() || !_shieldPrefab) return;
    platform::Object* pivot = _shieldPivotPoint.get();
    const Vec3 at = pivot ? pivot->position() : object().position();
    platform::Object* shield = world().instantiate(*_shieldPrefab, at, platform::Quat::identity());
    _shield = shield;
    shield->setParent(pivot, true);
    // A local rotation is relative to the parent, so it is set once the shield hangs on the pivot.
    shield->setLocalRotation(_shieldPrefab->root().rotation);
}

// Switches every skin off first, so that whatever the scene left active, no more than the chosen
// one shows.
void PlayerController::SetSkins() {
    for (auto& skin : Skins)
        if (skin) skin->setActive(false);
    if (Skins.empty()) return;
    if (auto* chosen = Skins[storedChoice(world().settings(), "skin", Skins)].get()) chosen->setActive(true);
}

// Won or lost: releases still waiting are dropped with the input.
void PlayerController::DisableInput() {
    // Throw() checks this flag too, so a throw clip already running launches nothing. Emptying the
    // queue also keeps update() from raising the throw flag again.
    _inputDisabled = true;
    _releasedThrows.clear();
    if (_animation) _animation->IsThrow(false);
}

void PlayerController::VictoryAnimation() {
    if (_animation) _animation->IsVictory(true);
}

void PlayerController::DefeatAnimation() {
    if (_animation) _animation->IsDefeated(true);
}

// _aimRayOffset and _shieldPrefab are left out because start() derives them from the shield chosen
// in the settings.
void PlayerController::describe(platform::Fields<PlayerController>& f) {
    f.field("listShield", &PlayerController::listShield)
        .field("_shieldPivotPoint", &PlayerController::_shieldPivotPoint)
        .field("_modelTransform", &PlayerController::_modelTransform)
        .field("_animation", &PlayerController::_animation)
        .field("_lineRenderer", &PlayerController::_lineRenderer)
        .field("_aimYOffset", &PlayerController::_aimYOffset)
        .field("_aimLayers", &PlayerController::_aimLayers)
        .field("Skins", &PlayerController::Skins)
        .field("_throwClips", &PlayerController::_throwClips);
}
