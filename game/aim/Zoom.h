#pragma once

#include "platform/render/virtual_camera.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// Plays the final kill in slow motion under a close camera: slows game time and the physics step,
// and raises one of two virtual cameras above the level's own camera.
class Zoom : public platform::Component {
public:
    platform::Ref<platform::VirtualCamera> _targetCamera;
    platform::Ref<platform::VirtualCamera> _panoramaCamera;
    float _slowMoScale = 0.3f;
    static inline bool isSlowMoActivated = false;
    static inline platform::Ref<Zoom> current;

    static void Activate(platform::Object* cameraTarget, bool panorama);
    // Ends the zoom of `current` without a win: the kill it was started for did not come.
    static void Deactivate();
    void SlowMo(platform::Object* cameraTarget, bool panorama);
    void TurnOffSlowMo();

    static void describe(platform::Fields<Zoom>& f);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};
