#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_mixer_group.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// The player's sound and music switches, kept in the settings store under "sound" and "music"
// (1 on, 0 off; on until first set) and applied to the mixer when the game starts and whenever
// one is flipped. Sound covers its groups and the sounds routed to no group (the one-shot
// effects); music covers its own groups.
class SoundSettings : public platform::Component {
public:
    std::vector<std::shared_ptr<const platform::AudioMixerGroup>> _soundGroups;
    std::vector<std::shared_ptr<const platform::AudioMixerGroup>> _musicGroups;
    static inline platform::Ref<SoundSettings> current;

    static void describe(platform::Fields<SoundSettings>& f);

    // `key` is "sound" or "music".
    static bool IsOn(platform::World& world, std::string_view key);
    // Stores the switch and applies it at once.
    static void Set(platform::World& world, std::string_view key, bool on);
    void Apply();

protected:
    void awake() override;
};
