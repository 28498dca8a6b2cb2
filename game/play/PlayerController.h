#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "game/play/CharacterAnimation.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/event.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/content.h"
#include "platform/scene/fields.h"

// The hero: turns presses into aiming, aims the preview every frame while held, and on the
// throw animation's release moment spends a throw and launches the shield in the hand. Each
// release keeps its own aim until its release moment; one made during a throw is thrown next.
class PlayerController : public platform::Component {
public:
    using ThrowEvent = platform::Event<platform::Vec3, platform::Vec3, bool>;

    std::vector<std::shared_ptr<const platform::Template>> listShield;
    std::shared_ptr<const platform::Template> _shieldPrefab;
    platform::Ref<platform::Object> _shield;
    platform::Ref<platform::Object> _shieldPivotPoint;
    platform::Vec3 _targetPoint;
    platform::Vec3 throwDirection;
    bool _inputDisabled = false;
    platform::Ref<platform::Object> _modelTransform;
    platform::Ref<CharacterAnimation> _animation;
    platform::Ref<platform::LineRenderer> _lineRenderer;
    std::shared_ptr<platform::Material> _lineMaterial;
    float _aimRayOffset = 0;
    float _aimYOffset = 0.2f;
    platform::LayerMask _aimLayers = platform::LayerMask::all();
    bool _aimActivated = false;
    // The aims of the releases whose shields have not left yet, oldest first.
    std::deque<platform::Vec3> _releasedThrows;
    std::vector<platform::Ref<platform::Object>> Skins;
    std::vector<std::shared_ptr<const platform::AudioClip>> _throwClips;
    // The hero's throws. Each time a controller is switched on or off the event is a fresh one,
    // so the listeners of an earlier hero drop; it is never null.
    static inline std::shared_ptr<ThrowEvent> throwEvent = std::make_shared<ThrowEvent>();

    void Aim(const platform::Ray& ray);
    void Throw();
    void SpawnShield();
    void SetSkins();
    void DisableInput();
    void VictoryAnimation();
    void DefeatAnimation();

    static void describe(platform::Fields<PlayerController>& f);

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    void handleTouch();
    void handleMouse();
    void beginAim();
    void releaseAim();
    void cancelAim();
    void turnModelBack();
    void launch(platform::Vec3 aimed);
    bool hasValidAimPoint() const;
    bool hasShieldInHand() const { return _shield && !_shield->destroyed(); }
    bool throwsLeftToRelease() const;
    platform::Ray pointerRay(platform::Vec2 screenPoint) const;
};
