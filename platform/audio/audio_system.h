#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/world_module.h"

namespace platform {

class AudioListener;
class AudioSource;
class World;

// The world's sound: once a frame, after the updates, it moves every playing source on by the
// frame's real duration and hands the backend the listener's pose and each source's position,
// volume and pitch. Sources and listeners add it to their world when it has none, opening the
// default device (or, without one, the null output).
class AudioSystem final : public WorldModule {
public:
    explicit AudioSystem(World& world, AudioOutput output = AudioOutput::Device);
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The world's system, added on first use.
    static AudioSystem& of(World& world);

    void present() override;

    // The output in use, after any fallback.
    AudioOutput output() const { return backend_->output(); }
    AudioBackend& backend() { return *backend_; }
    // The pose last handed to the backend.
    Vec3 listenerPosition() const { return listenerPosition_; }
    Quat listenerRotation() const { return listenerRotation_; }

    // Called by the components as they wake and go.
    void add(AudioSource& source);
    void remove(AudioSource& source);
    void add(AudioListener& listener);
    void remove(AudioListener& listener);

private:
    struct Tracked {
        Ref<AudioSource> ref;
        std::uint32_t plays = 0;  // the source's play count when last synced
        VoiceId voice = 0;
    };
    void updateListener();
    void sync(Tracked& entry, float realSeconds);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Tracked> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    Vec3 listenerPosition_;
    Quat listenerRotation_;
};

}  // namespace platform
