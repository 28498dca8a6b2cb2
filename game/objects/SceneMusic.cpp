/*
 * Chooses what the shared music source plays: the loop at start, then a one-shot clip when the win
 * or lose event arrives. Each request replaces the source's clip.
 */
#include "game/objects/SceneMusic.h"

#include "game/objects/AudioManager.h"
#include "game/play/GameManager.h"

void SceneMusic::onEnable() {
    listen(GameManager::levelCompletedEvent, [this] { play(_winJingle, false); });
    listen(GameManager::gameOverEvent, [this] { play(_loseSting, false); });
}

void SceneMusic::start() {
    play(_loop, true);
}

void SceneMusic::play(const std::shared_ptr<const platform::AudioClip>& clip, bool loop) {
    AudioManager* manager = AudioManager::current.get();
    platform::AudioSource* source = manager ? manager->musicSource.get() : nullptr;
    // A clip left unset keeps whatever is playing.
    if (!clip || !source) return;
    // Restarting the same clip would jump it back to its beginning.
    if (source->clip() == clip && source->isPlaying()) return;
    source->setClip(clip);
    source->setLoop(loop);
    source->play();
}

void SceneMusic::describe(platform::Fields<SceneMusic>& f) {
    f.field("_loop", &SceneMusic::_loop)
        .field("_winJingle", &SceneMusic::_winJingle)
        .field("_loseSting", &SceneMusic::_loseSting);
}
