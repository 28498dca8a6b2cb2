/*
 * Keeps no on/off state of its own: a press writes the inverse of the stored setting, and the
 * display is read back from the settings, so switches with one key agree.
 */
#include "game/objects/SettingSwitch.h"

#include "game/objects/SoundSettings.h"
#include "platform/ui/button.h"

void SettingSwitch::start() {
    if (auto* button = getComponent<platform::Button>())
        listen(button->onClick, [this] { Toggle(); });
    show();
}

// Reading the setting on every update picks up changes made elsewhere, without an event to listen
// for.
void SettingSwitch::update() {
    show();
}

void SettingSwitch::Toggle() {
    SoundSettings::Set(world(), _key, !SoundSettings::IsOn(world(), _key));
    show();
}

void SettingSwitch::show() {
    const bool on = SoundSettings::IsOn(world(), _key);
    if (auto* face = _face.get()) face->sprite = on ? _onSprite : _offSprite;
    if (auto* text = _stateText.get()) text->text = on ? "ON" : "OFF";
}

void SettingSwitch::describe(platform::Fields<SettingSwitch>& f) {
    f.field("_key", &SettingSwitch::_key)
        .field("_face", &SettingSwitch::_face)
        .field("_onSprite", &SettingSwitch::_onSprite)
        .field("_offSprite", &SettingSwitch::_offSprite)
        .field("_stateText", &SettingSwitch::_stateText);
}
