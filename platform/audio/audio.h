#pragma once

// Sound: clips read from WAV files, sources that play them at their objects' positions, mixer
// groups that scale the volume of the sources routed to them, and the listener on the main
// camera. The AudioSystem module mixes them through OpenAL Soft, or silently where there is no
// sound device.

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"

namespace platform {

class ComponentRegistry;

// Registers AudioSource and AudioListener under their class names.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace platform
