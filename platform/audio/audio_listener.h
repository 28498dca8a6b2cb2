#pragma once

#include "platform/scene/component.h"

namespace platform {

// The ears of the scene, on the main camera object. Each frame the AudioSystem hears from the
// pose of the first active and enabled listener; with none, it keeps the last pose.
class AudioListener : public Component {
protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace platform
