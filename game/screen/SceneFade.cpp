#include "game/screen/SceneFade.h"

#include <algorithm>

#include "platform/scene/world.h"

void SceneFade::awake() {
    if (current && current.get() != this) {
        world().destroy(object());
        return;
    }
    current = this;
    world().keepAcrossLoads(object());
}

void SceneFade::onSceneLoaded(const platform::SceneInfo&) {
    if (current.get() != this) return;
    if (platform::Image* cover = _cover.get()) cover->color.a = 1;
}

void SceneFade::update() {
    platform::Image* cover = _cover.get();
    if (!cover || cover->color.a <= 0) return;
    // Real time: a paused or slowed level fades in all the same.
    const float step = _fadeSeconds > 0 ? world().time().unscaledDeltaTime / _fadeSeconds : 1;
    cover->color.a = std::max(0.0f, cover->color.a - step);
}
