#pragma once

#include <memory>

#include "game/play/LevelHints.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

// A level's first-time help, on the HUD: the level's line from its start until the first press;
// with a finger, the finger acting out press, drag and release on the floor until the first
// throw instead. A level already won shows none, so a player who has got it is not nagged.
class FirstTimeHint : public platform::Component {
public:
    std::shared_ptr<const LevelHints> _hints;
    platform::Ref<platform::CanvasGroup> _panel;  // the whole hint
    platform::Ref<platform::Text> _line;
    platform::Ref<platform::Image> _finger;     // its rectangle's pivot is the fingertip
    platform::Ref<platform::Image> _touchRing;  // under the fingertip while it presses
    platform::Vec2 _dragFrom{0, -400};          // fingertip, as anchored positions
    platform::Vec2 _dragTo{250, -100};
    float _loopSeconds = 2.6f;  // one press, drag and release, and a rest

    static void describe(platform::Fields<FirstTimeHint>& f);

    void Hide();
    bool showing() const { return showing_; }

protected:
    void awake() override;
    void onSceneLoaded(const platform::SceneInfo& scene) override;
    void update() override;

private:
    void show(const LevelHints::Hint& hint);
    void actOutAim(float t);
    bool pressedThisFrame() const;

    bool showing_ = false;
    bool finger_ = false;
    double shownAt_ = 0;
};
