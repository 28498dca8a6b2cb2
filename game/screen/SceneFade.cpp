#include "game/screen/SceneFade.h"

#include <algorithm>

#include "game/Singleton.h"
#include "platform/scene/world.h"

namespace {

constexpr float kLongestStep = 1.0f / 30;

}  // namespace

void SceneFade::awake() {
    if (!claimSingleton(current, *this)) return;
    world().keepAcrossLoads(object());
}

void SceneFade::onSceneLoaded(const platform::SceneInfo&) {
    if (current.get() != this) return;
    if (platform::Image* cover = _cover.get()) cover->color.a = 1;
}

void SceneFade::update() {
    platform::Image* cover = _cover.get();
    if (!cover || cover->color.a <= 0) return;
    // Real time, so a paused or slowed level fades in all the same; a long frame (the one that
    // carried the load) moves it on no more than a short one, so the fade is always seen.
    const float seconds = std::min(world().time().unscaledDeltaTime, kLongestStep);
    const float step = _fadeSeconds > 0 ? seconds / _fadeSeconds : 1;
    cover->color.a = std::max(0.0f, cover->color.a - step);
}

void SceneFade::describe(platform::Fields<SceneFade>& f) {
    f.field("_cover", &SceneFade::_cover).field("_fadeSeconds", &SceneFade::_fadeSeconds);
}
