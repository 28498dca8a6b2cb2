#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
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
// volume and pitch. The default output is the device (or, without one, the null output).
class AudioSystem final : public WorldModule {
public:
    explicit AudioSystem(World& world, AudioOutput output = AudioOutput::Device);
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The world's system, one of the modules the world is made with.
    static AudioSystem& of(World& world);

    void present() override;

    // The output in use, after any fallback.
    AudioOutput output() const { return backend_->output(); }
    AudioBackend& backend() { return *backend_; }
    // The pose last handed to the backend.
    Vec3 listenerPosition() const { return listenerPosition_; }
    Quat listenerRotation() const { return listenerRotation_; }

    // The live mix over the groups' own volumes (a settings screen's switches): a level from 0 to
    // 1 for each group by name, and one for the sources routed to no group; 1 until set. A
    // change is heard from the next frame on, also by the sources already playing.
    void setGroupLevel(const std::string& group, float level);
    float groupLevel(std::string_view group) const;
    void setUngroupedLevel(float level);
    float ungroupedLevel() const { return ungroupedLevel_; }
    // The volume `source` is heard at: its own, its group's and the mix's level.
    float heardVolume(const AudioSource& source) const;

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
    std::map<std::string, float, std::less<>> groupLevels_;
    float ungroupedLevel_ = 1;
    Vec3 listenerPosition_;
    Quat listenerRotation_;
};

}  // namespace platform
