/*
 * Steps a world by a fixed frame time, with scripted input fed in ahead of each frame.
 */
#include "platform/app/headless_runner.h"

#include "platform/scene/world.h"
#include "platform/storage/settings.h"

namespace platform {

HeadlessRunner::HeadlessRunner(World& world, float frameDuration)
    : world_(world), frameDuration_(frameDuration) {}

void HeadlessRunner::step() {
    Input& input = world_.input();
    input.beginFrame();
    // elapsed_ grows only after the frame, so the first step feeds input up to time 0.
    script_.feedUntil(elapsed_, input);
    world_.frame(frameDuration_);
    world_.settings().save();
    elapsed_ += frameDuration_;
}

void HeadlessRunner::run(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

}  // namespace platform
