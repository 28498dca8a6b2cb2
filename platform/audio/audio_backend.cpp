/*
 * Provides a backend that does nothing, so callers can use it like a real one.
 */
#include "platform/audio/audio_backend.h"

namespace platform {
namespace {

class SilentAudioBackend final : public AudioBackend {
public:
    AudioOutput output() const override { return AudioOutput::None; }
    // 0 is the id of no voice; the clip is not kept.
    VoiceId start(std::shared_ptr<const AudioClip>, const VoiceParams&) override { return 0; }
    void update(VoiceId, const VoiceParams&) override {}
    void stop(VoiceId) override {}
    void setListener(Vec3, Quat) override {}
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentAudioBackend() {
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace platform
