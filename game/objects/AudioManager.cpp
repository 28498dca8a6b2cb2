/*
 * Keeps one set of audio sources across scene loads and creates short-lived objects for sounds at
 * a point. `awake` claims the singleton first and builds the sources only for the winner, so a
 * copy from a reloaded scene adds none. `PlayClipAtPosition` is static and uses neither `current`
 * nor the three sources, so it does not need a manager.
 */
#include "game/objects/AudioManager.h"

#include "game/Singleton.h"
#include "platform/scene/world.h"

using platform::AudioSource;

void AudioManager::awake() {
    if (!claimSingleton(current, *this)) return;
    world().keepAcrossLoads(object());
    auto addSource = [this](const std::shared_ptr<const platform::AudioMixerGroup>& group) {
        auto& source = object().addComponent<AudioSource>();
        source.setOutputGroup(group);
        return platform::Ref<AudioSource>(&source);
    };
    ambientSource = addSource(ambientGroup);
    musicSource = addSource(musicGroup);
    SFXSource = addSource(SFXGroup);
}

void AudioManager::onSceneLoaded(const platform::SceneInfo&) {
    if (AudioManager* manager = current.get(); manager && manager->SFXSource)
        manager->SFXSource->stop();
}

AudioSource* AudioManager::PlayClipAtPosition(
    platform::World& world, const std::shared_ptr<const platform::AudioClip>& clip, platform::Vec3 position, float volume,
    float minDistance, float pitch, platform::Object* parent) {
    platform::Object& holder = world.createObject("One Shot Audio");
    holder.setPosition(position);
    holder.setParent(parent, true);
    auto& source = holder.addComponent<AudioSource>();
    source.setClip(clip);
    source.setVolume(volume);
    source.setSpatialBlend(1);
    source.setMinDistance(minDistance);
    source.setPitch(pitch);
    source.play();
    // The object's life is the clip's length, whatever the pitch.
    world.destroy(holder, clip ? clip->length() : 0);
    // The source goes with its holder, so the caller may use it only until the timed destruction;
    // a null clip makes that delay 0.
    return &source;
}

// Only the groups are described, because `awake` creates the sources itself.
void AudioManager::describe(platform::Fields<AudioManager>& f) {
    f.field("ambientGroup", &AudioManager::ambientGroup)
        .field("musicGroup", &AudioManager::musicGroup)
        .field("SFXGroup", &AudioManager::SFXGroup);
}
