#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/graphic.h"

// A switch for one of the sound settings ("sound" or "music"): its button flips it, and its
// face and label show it, also when another switch of the same key flipped it.
class SettingSwitch : public platform::Component {
public:
    std::string _key;
    platform::Ref<platform::Image> _face;
    std::string _onSprite;
    std::string _offSprite;
    platform::Ref<platform::Text> _stateText;

    static void describe(platform::Fields<SettingSwitch>& f);

    void Toggle();

protected:
    void start() override;
    void update() override;

private:
    void show();
};
