/*
 * Registers a listener with its world's AudioSystem on awake and takes it out on destroy.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/scene/world.h"

namespace platform {

void AudioListener::awake() {
    AudioSystem::of(world()).add(*this);
}

void AudioListener::onDestroy() {
    if (auto* system = world().module<AudioSystem>()) system->remove(*this);
}

}  // namespace platform
