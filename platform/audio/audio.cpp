/*
 * Adds the two sound components to the given registry, each under a fixed name.
 */
#include "platform/audio/audio.h"

#include "platform/scene/component_registry.h"

namespace platform {

void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource");
    registry.add<AudioListener>("AudioListener");
}

}  // namespace platform
