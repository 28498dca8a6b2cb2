/*
 * Totals the progress of one game mode and drives the window's show and hide animations. Waking
 * hashes the two trigger names and fills the texts from LevelManager and CoinManager, and enabling
 * fires the show trigger. Closing takes two steps: CloseWindow starts the hide animation, and
 * DisableWindow switches the object off. Both can arrive as messages by name.
 */
#include "game/progress/SelectLevelMenu.h"

#include <string>

#include "game/progress/LevelManager.h"
#include "game/shop/CoinManager.h"
#include "game/shop/Normalization.h"

void SelectLevelMenu::awake() {
    _activateParamID = platform::Animator::stringToHash("activate");
    _deactivateParamID = platform::Animator::stringToHash("deactivate");
    fillProgressTexts();
}

// Computed once per visit: enabling the window again later shows the same figures.
void SelectLevelMenu::fillProgressTexts() {
    int stars = 0, completed = 0, total = 0;
    for (const auto& level : LevelManager::Levels()) {
        // Levels of other modes count neither towards the sums nor towards the total.
        if (level->gameMode != _gameMode) continue;
        // Stars are added whether or not the level is marked completed.
        stars += level->result;
        completed += level->completed ? 1 : 0;
        ++total;
    }
    if (auto* text = _starsProgressText.get()) text->text = std::to_string(stars);
    if (auto* text = _levelProgressText.get())
        text->text = std::to_string(completed) + "/" + std::to_string(total);
    const auto* wallet = Quarn::CoinManager::Instance.get();
    // Without a coin manager the window shows 0 coins; a balance of 12500 comes out as "12.5K".
    const float coins = wallet ? static_cast<float>(wallet->Coins()) : 0.0f;
    if (auto* text = _moneyText.get())
        text->text = engine::Normalization::NormalizeScore(coins, "0.0");
}

void SelectLevelMenu::onEnable() {
    if (auto* animator = _animator.get()) animator->setTrigger(_activateParamID);
}

// Fires the hide trigger and leaves the object active, since an inactive object could not play the
// animation.
void SelectLevelMenu::CloseWindow() {
    if (auto* animator = _animator.get()) animator->setTrigger(_deactivateParamID);
}

void SelectLevelMenu::DisableWindow() {
    object().setActive(false);
}

bool SelectLevelMenu::receiveMessage(std::string_view name) {
    return platform::dispatchMessage(*this, name,
                                     {{"CloseWindow", &SelectLevelMenu::CloseWindow},
                                      {"DisableWindow", &SelectLevelMenu::DisableWindow}});
}

void SelectLevelMenu::describe(platform::Fields<SelectLevelMenu>& f) {
    f.field("_gameMode", &SelectLevelMenu::_gameMode)
        .field("_starsProgressText", &SelectLevelMenu::_starsProgressText)
        .field("_levelProgressText", &SelectLevelMenu::_levelProgressText)
        .field("_moneyText", &SelectLevelMenu::_moneyText)
        .field("_animator", &SelectLevelMenu::_animator);
}
