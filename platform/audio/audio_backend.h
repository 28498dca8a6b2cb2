#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/math.h"

namespace platform {

class AudioClip;

// Where the mix goes.
enum class AudioOutput {
    Device,  // the default sound device; where there is none, Null
    Null,    // mixed in memory only when render() asks, never heard: for tests and headless runs
    None,    // no mixing at all: every backend call does nothing
};

// The null output's format: interleaved stereo floats at this rate.
inline constexpr int kNullOutputRate = 44100;

// How one playing sound is heard, in the game's coordinates.
struct VoiceParams {
    Vec3 position;
    float gain = 1;           // the source's volume times its group's
    float pitch = 1;          // >= 0
    float spatialBlend = 0;   // 0: heard flat, wherever it is; above 0: placed and attenuated
    float minDistance = 1;    // within it, no attenuation
    float maxDistance = 500;  // beyond it, no further attenuation
    bool loop = false;
    bool operator==(const VoiceParams&) const = default;
};

// One sound handle of a backend; 0 is none.
using VoiceId = std::uint32_t;

// The sound library behind the AudioSystem. Voices exist from start() to stop() (or until the
// backend goes); one that ends by itself keeps its id until stopped.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual AudioOutput output() const = 0;
    // Starts `clip` from its beginning. Returns 0 when no voice can be had; the sound is then
    // silent.
    virtual VoiceId start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
    virtual void update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setListener(Vec3 position, Quat rotation) = 0;
    // Null output only: mixes the next frames into `stereo` (two floats a frame). False, leaving
    // `stereo` as it was, for any other output.
    virtual bool render(std::span<float> stereo) {
        (void)stereo;
        return false;
    }
};

// Opens `output`, falling back from Device to Null to None. A fallback logs one line.
std::unique_ptr<AudioBackend> openAudioBackend(AudioOutput output);
// The None output.
std::unique_ptr<AudioBackend> makeSilentAudioBackend();

}  // namespace platform
