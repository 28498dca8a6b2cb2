#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// Owns the three sources of the ambient, music and sound-effect groups, silences the effects at
// every scene load, and plays one-shot sounds at points in the world.
class AudioManager : public platform::Component {
public:
    std::shared_ptr<const platform::AudioMixerGroup> ambientGroup;
    std::shared_ptr<const platform::AudioMixerGroup> musicGroup;
    std::shared_ptr<const platform::AudioMixerGroup> SFXGroup;
    platform::Ref<platform::AudioSource> ambientSource;
    platform::Ref<platform::AudioSource> musicSource;
    platform::Ref<platform::AudioSource> SFXSource;
    static inline platform::Ref<AudioManager> current;

    // Plays `clip` once on a short-lived object of `world` at `position`; returns its source.
    static platform::AudioSource* PlayClipAtPosition(
        platform::World& world, const std::shared_ptr<const platform::AudioClip>& clip, platform::Vec3 position,
        float volume, float minDistance, float pitch, platform::Object* parent);

    static void describe(platform::Fields<AudioManager>& f);

protected:
    void awake() override;
    void onSceneLoaded(const platform::SceneInfo& scene) override;
};
