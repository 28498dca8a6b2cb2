// The OpenAL Soft backend. The device output plays on the default device; the null output is an
// OpenAL Soft loopback device, which mixes only when render() asks, so it needs no sound card.
#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/openal_ext.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// OpenAL is right-handed with -z ahead; the game is left-handed with +z ahead. Mirroring z keeps
// left and right where the player expects them.
void alVector(ALuint source, ALenum what, Vec3 v) {
    alSource3f(source, what, v.x, v.y, -v.z);
}

class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback)
        : device_(device), context_(context), loopback_(loopback) {
        makeCurrent();
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        if (loopback_)
            render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
                alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    }

    ~OpenAlBackend() override {
        makeCurrent();
        for (auto& [id, voice] : voices_) alDeleteSources(1, &voice.source);
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    AudioOutput output() const override {
        return loopback_ ? AudioOutput::Null : AudioOutput::Device;
    }

    VoiceId start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override {
        makeCurrent();
        const ALuint buffer = bufferFor(clip);
        if (buffer == 0) return 0;
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this sound stays silent
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        apply(source, params);
        alSourcePlay(source);
        const VoiceId id = ++lastVoice_;
        voices_.emplace(id, Voice{source, std::move(clip), params});
        return id;
    }

    void update(VoiceId voice, const VoiceParams& params) override {
        auto it = voices_.find(voice);
        // Every call takes the library's lock, and most voices hold still: only changes go.
        if (it == voices_.end() || it->second.applied == params) return;
        makeCurrent();
        apply(it->second.source, params);
        it->second.applied = params;
    }

    void stop(VoiceId voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        makeCurrent();
        alDeleteSources(1, &it->second.source);  // a playing source stops when deleted
        voices_.erase(it);
    }

    void setListener(Vec3 position, Quat rotation) override {
        if (listener_ && listener_->first == position && listener_->second == rotation) return;
        listener_ = {position, rotation};
        makeCurrent();
        const Vec3 at = rotation * Vec3::forward();
        const Vec3 up = rotation * Vec3::up();
        const ALfloat orientation[] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
        alListener3f(AL_POSITION, position.x, position.y, -position.z);
        alListenerfv(AL_ORIENTATION, orientation);
    }

    bool render(std::span<float> stereo) override {
        if (!render_) return false;
        makeCurrent();
        render_(device_, stereo.data(), static_cast<ALCsizei>(stereo.size() / 2));
        return true;
    }

private:
    struct Voice {
        ALuint source;
        std::shared_ptr<const AudioClip> clip;  // keeps its buffer's key alive while it plays
        VoiceParams applied;                    // what the source was last given
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name;
    };

    void makeCurrent() {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    // One buffer per clip, made on the clip's first play. Buffers of clips that are gone are
    // freed here: no voice can still use them, since voices hold their clip.
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        std::erase_if(buffers_, [](auto& entry) {
            if (!entry.second.clip.expired()) return false;
            alDeleteBuffers(1, &entry.second.name);
            return true;
        });
        if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.name;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto& samples = clip->samples();
        alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     samples.data(), static_cast<ALsizei>(samples.size() * sizeof(samples[0])),
                     clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_.emplace(clip.get(), Buffer{clip, buffer});
        return buffer;
    }

    static void apply(ALuint source, const VoiceParams& p) {
        alSourcef(source, AL_GAIN, std::max(p.gain, 0.0f));
        alSourcef(source, AL_PITCH, std::max(p.pitch, 0.0f));
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        const bool placed = p.spatialBlend > 0;
        // A flat sound sits on the listener. A placed one is attenuated as 1 / distance beyond
        // minDistance, softened by a blend below 1.
        alSourcei(source, AL_SOURCE_RELATIVE, placed ? AL_FALSE : AL_TRUE);
        alVector(source, AL_POSITION, placed ? p.position : Vec3::zero());
        alSourcef(source, AL_ROLLOFF_FACTOR, placed ? std::min(p.spatialBlend, 1.0f) : 0.0f);
        alSourcef(source, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.0f));
        alSourcef(source, AL_MAX_DISTANCE, std::max({p.maxDistance, p.minDistance, 0.0f}));
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    std::map<VoiceId, Voice> voices_;
    std::map<const AudioClip*, Buffer> buffers_;
    VoiceId lastVoice_ = 0;
    std::optional<std::pair<Vec3, Quat>> listener_;  // where the listener was last put
};

std::unique_ptr<AudioBackend> withContext(ALCdevice* device, const ALCint* attributes,
                                          bool loopback) {
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context, loopback);
}

// Sends stderr to /dev/null while it lives.
class QuietStderr {
public:
    QuietStderr() : saved_(::dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

std::unique_ptr<AudioBackend> openDevice() {
    // Probing a missing card is slow and noisy on stderr, so a process asks only once.
    static std::atomic<bool> missing = false;
    if (missing) return nullptr;
    // OpenAL Soft would print its own error for a missing device; we say it in one line. A
    // level set from outside is kept.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The system's sound libraries print lines of their own while probing; say it in one.
    ALCdevice* device = nullptr;
    {
        const QuietStderr quiet;
        device = alcOpenDevice(nullptr);
    }
    auto backend = withContext(device, nullptr, false);
    if (!backend) {
        missing = true;
        log::info("sound is off: no sound device");
    }
    return backend;
}

std::unique_ptr<AudioBackend> openLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return nullptr;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kNullOutputRate,
                                 0};
    return withContext(open(nullptr), attributes, true);
}

}  // namespace

std::unique_ptr<AudioBackend> openAudioBackend(AudioOutput output) {
    if (output == AudioOutput::None) return makeSilentAudioBackend();
    // Without a sound device the game plays on silently: the null output mixes into memory.
    if (output == AudioOutput::Device)
        if (auto device = openDevice()) return device;
    if (auto loopback = openLoopback()) return loopback;
    return makeSilentAudioBackend();
}

}  // namespace platform
