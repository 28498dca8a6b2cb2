#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// The music of a scene, played on the audio manager's music source: the scene's loop from its
// start, going on undisturbed when the scene before played the same loop; in a level, the win
// jingle when the level is completed and the lose sting when it is lost, in place of the loop.
class SceneMusic : public platform::Component {
public:
    std::shared_ptr<const platform::AudioClip> _loop;
    std::shared_ptr<const platform::AudioClip> _winJingle;
    std::shared_ptr<const platform::AudioClip> _loseSting;

    static void describe(platform::Fields<SceneMusic>& f);

protected:
    void onEnable() override;
    void start() override;

private:
    static void play(const std::shared_ptr<const platform::AudioClip>& clip, bool loop);
};
