/*
 * Mirrors the sources of a world into voices of an audio backend. Components add and remove
 * themselves; present then sets the listener's pose and syncs each tracked source, which advances
 * its playback and starts, updates or stops its voice. A source's play count, compared with the
 * one stored at the last sync, shows whether it was started again in between. Mix levels are read
 * at each sync, so changing one needs no call to the backend.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/world.h"

namespace platform {

AudioSystem::AudioSystem(World& world, AudioOutput output)
    : AudioSystem(world, openAudioBackend(output)) {}

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() {
    // Runs before the members are destroyed, so the backend still exists to stop its voices.
    for (auto& entry : sources_) backend_->stop(entry.voice);
}

AudioSystem& AudioSystem::of(World& world) {
    return world.moduleOf<AudioSystem>("AudioSystem");
}

void AudioSystem::present() {
    updateListener();
    const float realSeconds = world_.time().unscaledDeltaTime;
    // sync runs while erase_if walks sources_, so nothing it calls may add or remove a source.
    std::erase_if(sources_, [&](Tracked& entry) {
        if (!entry.ref) {
            backend_->stop(entry.voice);
            return true;
        }
        sync(entry, realSeconds);
        return false;
    });
}

void AudioSystem::updateListener() {
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    // The first usable listener in order of registration wins. If none is found the backend is not
    // called, and the stored pose stays.
    for (const auto& listener : listeners_) {
        if (!listener->isActiveAndEnabled()) continue;
        listenerPosition_ = listener->object().position();
        listenerRotation_ = listener->object().rotation();
        backend_->setListener(listenerPosition_, listenerRotation_);
        return;
    }
}

void AudioSystem::sync(Tracked& entry, float realSeconds) {
    AudioSource& source = *entry.ref;
    // Counts differ after any number of plays: going from 3 to 5 within a frame gives one restart.
    const bool restarted = entry.plays != source.plays();
    // A sound started this frame begins to be heard now: its first frame is still to come.
    if (!restarted) source.advance(realSeconds);
    // Tested after advance, which may just have ended the clip. A restart also drops the old
    // voice, so the clip is not heard twice.
    if ((restarted || !source.isPlaying()) && entry.voice) {
        backend_->stop(entry.voice);
        entry.voice = 0;
    }
    // Stored before the return below, so a source played and then stopped within one frame does
    // not count as restarted later.
    entry.plays = source.plays();
    if (!source.isPlaying()) return;
    const VoiceParams params{
        source.object().position(), heardVolume(source),  source.pitch(), source.spatialBlend(),
        source.minDistance(),       source.maxDistance(), source.loop()};
    // Only a restart opens a voice. If start gives 0, the source plays on unheard, without
    // updates, until its next play().
    if (restarted)
        entry.voice = backend_->start(source.clip(), params);
    else if (entry.voice)
        backend_->update(entry.voice, params);
}

void AudioSystem::setGroupLevel(const std::string& group, float level) {
    groupLevels_[group] = std::clamp(level, 0.0f, 1.0f);
}

float AudioSystem::groupLevel(std::string_view group) const {
    const auto it = groupLevels_.find(group);
    return it == groupLevels_.end() ? 1.0f : it->second;
}

void AudioSystem::setUngroupedLevel(float level) {
    ungroupedLevel_ = std::clamp(level, 0.0f, 1.0f);
}

float AudioSystem::heardVolume(const AudioSource& source) const {
    const auto& group = source.outputGroup();
    // Source 0.5, group 0.8 and level 0.5 are heard at 0.2. Without a group, the ungrouped level
    // takes the place of the last factor.
    return source.effectiveVolume() * (group ? groupLevel(group->name()) : ungroupedLevel_);
}

void AudioSystem::add(AudioSource& source) {
    // Taking over the current count means that only a play() after this point is seen as a
    // restart.
    sources_.push_back({Ref<AudioSource>(&source), source.plays()});
}

void AudioSystem::remove(AudioSource& source) {
    auto it = std::find_if(sources_.begin(), sources_.end(),
                           [&](const Tracked& e) { return e.ref.get() == &source; });
    if (it == sources_.end()) return;
    backend_->stop(it->voice);
    sources_.erase(it);
}

void AudioSystem::add(AudioListener& listener) {
    listeners_.emplace_back(&listener);
}

void AudioSystem::remove(AudioListener& listener) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return l.get() == &listener; });
}

}  // namespace platform
