#pragma once

#include <string_view>

#include "game/progress/LevelArea.h"
#include "platform/anim/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/graphic.h"

// The level-select window: shows one mode's progress (stars, levels finished, coins) as of the
// visit, and plays its show and hide animations.
class SelectLevelMenu : public platform::Component {
public:
    Enums::GameMode _gameMode = Enums::GameMode::Classic;
    platform::Ref<platform::Text> _starsProgressText;
    platform::Ref<platform::Text> _levelProgressText;
    platform::Ref<platform::Text> _moneyText;
    platform::Ref<platform::Animator> _animator;
    int _activateParamID = 0;
    int _deactivateParamID = 0;

    static void describe(platform::Fields<SelectLevelMenu>& f);

    void CloseWindow();
    void DisableWindow();
    // "CloseWindow" and "DisableWindow" from buttons and clip events.
    bool receiveMessage(std::string_view name) override;

protected:
    void awake() override;
    void onEnable() override;

private:
    void fillProgressTexts();
};
