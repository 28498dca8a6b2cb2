/*
 * Keeps the playback state of one source: whether it plays, how far it is into the clip, and how
 * often it was started. It makes no sound itself; the AudioSystem, joined in awake, calls advance
 * and reads the state to drive its voices. Enabling may start the clip, and disabling stops and
 * rewinds it.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/scene/world.h"

namespace platform {

void AudioSource::describe(Fields<AudioSource>& f) {
    using S = AudioSource;
    f.property<std::shared_ptr<const AudioClip>>("clip", [](S& s, auto c) { s.setClip(c); })
        .property<float>("volume", [](S& s, float v) { s.setVolume(v); })
        .property<float>("pitch", [](S& s, float v) { s.setPitch(v); })
        .property<float>("spatialBlend", [](S& s, float v) { s.setSpatialBlend(v); })
        .property<float>("minDistance", [](S& s, float v) { s.setMinDistance(v); })
        .property<float>("maxDistance", [](S& s, float v) { s.setMaxDistance(v); })
        .property<bool>("loop", [](S& s, bool v) { s.setLoop(v); })
        .property<bool>("playOnAwake", [](S& s, bool v) { s.setPlayOnAwake(v); })
        .property<std::shared_ptr<const AudioMixerGroup>>(
            "outputGroup", [](S& s, auto g) { s.setOutputGroup(g); });
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the clip already held leaves it playing. Stopping on a change, null included, keeps
    // the rule that a playing source has a clip.
    if (clip != clip_) stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = clamp01(volume);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::max(pitch, 0.0f);
}

void AudioSource::setSpatialBlend(float blend) {
    spatialBlend_ = clamp01(blend);
}

void AudioSource::setMinDistance(float distance) {
    minDistance_ = std::max(distance, 0.0f);
}

void AudioSource::setMaxDistance(float distance) {
    maxDistance_ = std::max(distance, 0.0f);
}

void AudioSource::play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    playing_ = true;
    time_ = 0;
    // Tells a restart apart from playback that simply went on, since playing_ is true in both
    // cases.
    ++plays_;
}

void AudioSource::stop() {
    playing_ = false;
    time_ = 0;
}

float AudioSource::effectiveVolume() const {
    return volume_ * (outputGroup_ ? outputGroup_->volume() : 1.0f);
}

void AudioSource::advance(float realSeconds) {
    if (!playing_) return;
    // Pitch scales the step: 0.5 real seconds at pitch 2 move 1 second into the clip, and pitch 0
    // holds the position.
    time_ += static_cast<double>(realSeconds) * pitch_;
    // clip_ is set here, because play() refuses to start without one and setClip() stops before
    // swapping.
    const double length = static_cast<double>(clip_->frameCount()) / clip_->sampleRate();
    // Wrapping keeps the overshoot: in a 2 second clip, 2.1 becomes 0.1. An empty clip has no
    // length to wrap by, so even when looping it takes the other branch and stops.
    if (loop_ && length > 0) {
        time_ = std::fmod(time_, length);
    } else if (time_ >= length - 0.5 / clip_->sampleRate()) {
        // Within half a sample of the end counts as the end, so summed frame times that fall a
        // rounding error short still finish on the frame they should.
        stop();
    }
}

void AudioSource::awake() {
    AudioSystem::of(world()).add(*this);
}

void AudioSource::onEnable() {
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    if (auto* system = world().module<AudioSystem>()) system->remove(*this);
}

}  // namespace platform
