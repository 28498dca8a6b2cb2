#pragma once

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/routine.h"
#include "platform/ui/rect_transform.h"

// The lock of a level-select button: shows a lock on a locked level, and shakes the button's
// face with the locked sound when a press on it is refused.
class LevelLock : public platform::Component {
public:
    platform::Ref<platform::Object> _lockIcon;
    platform::Ref<platform::RectTransform> _face;
    float _shakeSeconds = 0.35f;
    float _shakeDistance = 18;

    static void describe(platform::Fields<LevelLock>& f);

    bool locked() const;
    void Shake();

protected:
    void start() override;

private:
    platform::Routine shake();
    bool shaking_ = false;
};
