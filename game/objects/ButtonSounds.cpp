/*
 * On waking it adds an audio source to its own object, and both clips go through that one source:
 * the click when any button raises the interface's press event, the refusal through a static call
 * that reaches the instance by `current`.
 */
#include "game/objects/ButtonSounds.h"

#include "platform/ui/ui_system.h"

void ButtonSounds::awake() {
    current = this;
    auto& source = object().addComponent<platform::AudioSource>();
    source.setOutputGroup(_group);
    source.setPlayOnAwake(false);
    source_ = &source;
}

void ButtonSounds::start() {
    platform::UiSystem& ui = platform::UiSystem::of(world());
    listen(ui.buttonClicked, [this](const platform::Button&) { play(_clickClip); });
}

// Does nothing while no instance is alive, so callers need no check.
void ButtonSounds::PlayRefused() {
    if (ButtonSounds* sounds = current.get()) sounds->play(sounds->_refusedClip);
}

void ButtonSounds::play(const std::shared_ptr<const platform::AudioClip>& clip) {
    platform::AudioSource* source = source_.get();
    if (!source || !clip) return;
    source->setClip(clip);
    source->play();
}

void ButtonSounds::describe(platform::Fields<ButtonSounds>& f) {
    f.field("_clickClip", &ButtonSounds::_clickClip)
        .field("_refusedClip", &ButtonSounds::_refusedClip)
        .field("_group", &ButtonSounds::_group);
}
