#pragma once

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// The menu scene's choice of panel: the shop, or the level-select window when the HUD button that
// led here stored a non-zero "Menu". Its play control opens the current level.
class MainMenu : public platform::Component {
public:
    platform::Ref<platform::Object> ShopPanel;
    platform::Ref<platform::Object> LevelPanel;

    static void describe(platform::Fields<MainMenu>& f);

    void Play();
    bool receiveMessage(std::string_view name) override;

protected:
    void start() override;
};
