#pragma once

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/graphic.h"

// A short fade from dark at every scene change, so a new scene never cuts in hard. Its cover is
// a full-screen picture on a canvas above every other; it survives loads, and a second one
// removes itself.
class SceneFade : public platform::Component {
public:
    platform::Ref<platform::Image> _cover;
    float _fadeSeconds = 0.3f;
    static inline platform::Ref<SceneFade> current;

    static void describe(platform::Fields<SceneFade>& f);

protected:
    void awake() override;
    void update() override;
    void onSceneLoaded(const platform::SceneInfo& scene) override;
};
