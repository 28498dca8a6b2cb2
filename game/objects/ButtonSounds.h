#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// The interface's sounds: a click for every pressed button, and the sound of a locked control
// for those that say they refused a press, on a source of their own routed to the effects group.
// Survives loads with its object.
class ButtonSounds : public platform::Component {
public:
    std::shared_ptr<const platform::AudioClip> _clickClip;
    std::shared_ptr<const platform::AudioClip> _refusedClip;
    std::shared_ptr<const platform::AudioMixerGroup> _group;
    static inline platform::Ref<ButtonSounds> current;

    static void describe(platform::Fields<ButtonSounds>& f);

    static void PlayRefused();

protected:
    void awake() override;
    void start() override;

private:
    void play(const std::shared_ptr<const platform::AudioClip>& clip);

    platform::Ref<platform::AudioSource> source_;
};
