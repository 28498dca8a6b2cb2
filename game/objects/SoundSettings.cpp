/*
 * Stores the on/off settings and turns them into mixer levels of 1 or 0. The static calls work on
 * the stored values, while the current instance holds the groups to apply them to.
 */
#include "game/objects/SoundSettings.h"

#include "platform/audio/audio_system.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"

bool SoundSettings::IsOn(platform::World& world, std::string_view key) {
    // A key never stored counts as on.
    return world.settings().getInt(key, 1) != 0;
}

void SoundSettings::Set(platform::World& world, std::string_view key, bool on) {
    world.settings().setInt(key, on ? 1 : 0);
    // Apply() reads the settings again, so the value must be stored first; without a live instance
    // it is only stored.
    if (SoundSettings* applied = current.get()) applied->Apply();
}

void SoundSettings::awake() {
    current = this;
    Apply();
}

void SoundSettings::Apply() {
    platform::AudioSystem& mixer = platform::AudioSystem::of(world());
    const float sound = IsOn(world(), "sound") ? 1.0f : 0.0f;
    const float music = IsOn(world(), "music") ? 1.0f : 0.0f;
    for (const auto& group : _soundGroups)
        if (group) mixer.setGroupLevel(group->name(), sound);
    for (const auto& group : _musicGroups)
        if (group) mixer.setGroupLevel(group->name(), music);
    // Sources routed to no group follow the sound setting, not the music one.
    mixer.setUngroupedLevel(sound);
}

void SoundSettings::describe(platform::Fields<SoundSettings>& f) {
    f.field("_soundGroups", &SoundSettings::_soundGroups)
        .field("_musicGroups", &SoundSettings::_musicGroups);
}
