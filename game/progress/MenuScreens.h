#pragma once

#include <string_view>

#include "game/progress/MainMenu.h"
#include "game/progress/SelectLevelMenu.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/canvas_group.h"

// The menu's screens and the way back through them: the home screen (play, levels, shop) shows
// whenever neither the shop nor the level grid is open. Back (its buttons and the back key)
// closes the open panel, and from the home screen goes back to the level.
class MenuScreens : public platform::Component {
public:
    platform::Ref<platform::CanvasGroup> _home;
    platform::Ref<platform::Object> _shopPanel;
    platform::Ref<SelectLevelMenu> _levelMenu;
    platform::Ref<MainMenu> _mainMenu;

    static void describe(platform::Fields<MenuScreens>& f);

    void OpenShop();
    void OpenLevels();
    void Back();
    bool receiveMessage(std::string_view name) override;

protected:
    void update() override;

private:
    bool shopOpen() const;
    bool levelsOpen() const;
    void showHome();
};
