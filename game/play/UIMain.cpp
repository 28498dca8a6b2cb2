/*
 * Keeps one in-level display alive across scene loads and refreshes it from game state: coins on
 * update, throw icons and level title on scene load, result panels on events. A win hides the
 * failed panel, shows the completed one and starts AwardsDisplay, which pays the coins and then
 * animates the stars and the award over several frames. Hiding the completed panel stops that
 * routine and resets what it animated, so the next win starts from a blank panel.
 */
#include "game/play/UIMain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Singleton.h"
#include "game/play/GameManager.h"
#include "game/play/ScoreHandler.h"
#include "game/progress/LevelManager.h"
#include "game/shop/CoinManager.h"
#include "game/shop/Normalization.h"
#include "platform/render/camera.h"
#include "platform/scene/content.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"

namespace {

constexpr float kIconGap = 20;
constexpr float kFadePerSecond = 4;

// The width a template gives its root rectangle: its sizeDelta, or the rectangle's default.
void setAlpha(platform::Graphic& graphic, float alpha) {
    graphic.color.a = alpha;
}

void showGroup(platform::CanvasGroup* group, bool shown) {
    if (group) group->setShown(shown);
}

}  // namespace

void UIMain::awake() {
    // An instance that loses the claim returns before it can overwrite the static canvas, which
    // all instances share.
    if (!claimSingleton(current, *this)) return;
    world().keepAcrossLoads(object());
    canvas = getComponent<platform::Canvas>();
    findGuiCamera();
}

void UIMain::findGuiCamera() {
    platform::Canvas* own = canvas.get();
    if (!own) return;
    platform::Object* gui = world().findWithTag("GUI Camera");
    own->worldCamera = gui ? gui->getComponent<platform::Camera>() : nullptr;
}

void UIMain::start() {
    if (current.get() != this) return;
    listen(GameManager::levelCompletedEvent, [this] { ActivateLevelCompletedMenu(); });
    listen(GameManager::gameOverEvent, [this] { ActivateRestartButton(); });
    listen(LevelManager::switchLevelEvent, [this] { DeactivateLevelCompletedMenu(); });
    listen(LevelManager::switchLevelEvent, [this] { DeactivateLevelFailedMenu(); });
    showCoins();
}

void UIMain::update() {
    showCoins();
}

void UIMain::showCoins() {
    platform::Text* text = _moneyText.get();
    const Quarn::CoinManager* wallet = Quarn::CoinManager::Instance.get();
    if (!text || !wallet) return;
    const int coins = wallet->Coins();
    // shownCoins_ starts empty, which differs from any count, so the first call formats the text
    // even for 0 coins. Later calls, one per frame from update, format only when the count
    // changes.
    if (shownCoins_ != coins) {
        coinsText_ = engine::Normalization::NormalizeScore(static_cast<float>(coins), "0.0");
        shownCoins_ = coins;
    }
    if (text->text != coinsText_) text->text = coinsText_;
}

void UIMain::onSceneLoaded(const platform::SceneInfo& scene) {
    if (current.get() != this) return;
    DeactivateLevelCompletedMenu();
    DeactivateLevelFailedMenu();
    CreateThrowsImages();
    // _levelIndex still holds the previous scene here, so reloading the same level leaves its
    // title alone. It must not be overwritten before this test.
    if (scene.buildIndex != _levelIndex) ShowLevelNumber();
    if (platform::Canvas* own = canvas.get()) {
        if (scene.buildIndex < LevelManager::kFirstLevelIndex)
            own->setEnabled(false);
        else if (!own->enabled())
            own->setEnabled(true);
    }
    _levelIndex = scene.buildIndex;
    if (platform::Canvas* own = canvas.get(); own && !own->worldCamera) findGuiCamera();
}

void UIMain::CreateThrowsImages() {
    for (const auto& icon : _throwsImages)
        if (platform::Object* o = icon.get()) world().destroy(*o);
    _throwsImages.clear();
    const int throws = ScoreHandler::Throws();
    const int n = throws + ScoreHandler::ExtraThrows();
    platform::Object* parent = _throwsLeftParent ? &_throwsLeftParent->object() : nullptr;
    for (int i = 0; i < n; ++i) {
        // Plain throws come first, extra ones last. With 3 throws and 1 extra, icons 0 to 2 are
        // plain and icon 3 is the extra, which DestroyThrowImage removes first because it takes
        // from the back.
        const auto& from = i < throws ? _throwImagePrafab : _extraThrowImagePrefab;
        if (!from) continue;
        _throwsImages.emplace_back(
            world().instantiate(*from, platform::Vec3{}, platform::Quat::identity(), parent));
    }
    CalculateImagePosition();
}

void UIMain::DestroyThrowImage() {
    // Being static, it works through current, and does nothing when there is no display or no icon
    // left.
    UIMain* hud = current.get();
    if (!hud || hud->_throwsImages.empty()) return;
    if (platform::Object* last = hud->_throwsImages.back().get()) hud->world().destroy(*last);
    hud->_throwsImages.pop_back();
    hud->CalculateImagePosition();
}

void UIMain::CalculateImagePosition() {
    const std::size_t n = _throwsImages.size();
    if (n == 0 || !_throwImagePrafab) return;
    const float w = platform::RectTransform::sizeDeltaOf(*_throwImagePrafab).x;
    const float count = static_cast<float>(n - 1);
    // Centres the row on 0 by starting half its span to the left. With 3 icons of width 100 and
    // the gap of 20, x0 is -100 - 20 = -120, and the icons land at -120, 0 and 120. Extra icons
    // are spaced by the plain template's width too.
    const float x0 = -0.5f * w * count + count * -kIconGap * 0.5f;
    for (std::size_t i = 0; i < n; ++i) {
        platform::Object* icon = _throwsImages[i].get();
        if (!icon) continue;
        const platform::Vec3 at{x0 + static_cast<float>(i) * (w + kIconGap), 0, 0};
        if (auto* rect = icon->getComponent<platform::RectTransform>())
            rect->setLocalPosition(at);
        else
            icon->setLocalPosition(at);
    }
}

void UIMain::ShowLevelNumber() {
    platform::Text* text = _levelNumberText.get();
    if (!text || !LevelManager::currentLevel) return;
    const int k = LevelManager::currentLevel->levelNumber;
    // Pads to two digits: 7 gives "LEVEL 07", 12 gives "LEVEL 12".
    text->text = (k < 10 ? "LEVEL 0" : "LEVEL ") + std::to_string(k);
}

void UIMain::ActivateLevelCompletedMenu() {
    // A shield still in flight can win a level already lost: the win takes the failed panel's
    // place, so one panel shows and its buttons are the only ones to press.
    DeactivateLevelFailedMenu();
    showGroup(_levelCompletedCanvas.get(), true);
    awardRoutine_ = startRoutine(AwardsDisplay());
}

void UIMain::ActivateLevelFailedMenu() {
    showGroup(_levelFailedCanvas.get(), true);
}

void UIMain::DeactivateLevelCompletedMenu() {
    // The routine has to stop before the alphas are cleared, or its next step would raise them
    // again on the hidden panel.
    if (awardRoutine_) stopRoutine(*awardRoutine_);
    awardRoutine_.reset();
    if (platform::CanvasGroup* award = _awardCanvas.get()) award->alpha = 0;
    showGroup(_levelCompletedCanvas.get(), false);
    for (const auto& star : _winPanelStarsImages) {
        if (platform::Image* image = star.get()) {
            // AwardsDisplay fades from the current alpha, so a star left at 1 would skip its fade
            // on the next win.
            setAlpha(*image, 0);
            image->setEnabled(false);
        }
    }
}

void UIMain::DeactivateLevelFailedMenu() {
    showGroup(_levelFailedCanvas.get(), false);
}

platform::Routine UIMain::AwardsDisplay() {
    const int earned = ScoreHandler::Stars();
    const int previous = LevelManager::currentLevel ? LevelManager::currentLevel->result : 0;
    const int perThrow = ScoreHandler::current ? ScoreHandler::current->AwardForThrows() : 0;
    // Pays only for stars beyond the level's stored result: 3 earned over a previous 1 at 10 per
    // star gives 20, while an equal or worse result gives 0.
    const int amount = previous < earned ? perThrow * (earned - previous) : 0;
    // Paid before the first wait, so stopping the routine during the animation cannot lose the
    // coins.
    if (Quarn::CoinManager* wallet = Quarn::CoinManager::Instance.get()) wallet->AddCoins(amount);
    showCoins();

    const int stars = std::min(earned, static_cast<int>(_winPanelStarsImages.size()));
    for (int i = 0; i < stars; ++i) {
        if (platform::Image* star = _winPanelStarsImages[i].get()) star->setEnabled(true);
        for (;;) {
            // The reference is read again after each wait, since the image may have gone
            // meanwhile. At kFadePerSecond = 4 a star takes about a quarter of a second, and the
            // next starts only when it is done.
            platform::Image* star = _winPanelStarsImages[i].get();
            if (!star || star->color.a >= 1) break;
            setAlpha(*star, star->color.a + world().time().deltaTime * kFadePerSecond);
            co_await platform::endOfFrame();
        }
    }

    if (_confettiParticlePrefab) {
        platform::Image* middle =
            _winPanelStarsImages.size() > 1 ? _winPanelStarsImages[1].get() : nullptr;
        const platform::Vec3 at = middle ? middle->object().position() : object().position();
        world().instantiate(*_confettiParticlePrefab, at, platform::Quat::identity(), &object());
    }
    // With nothing to pay, the award group keeps the alpha of 0 that hiding the panel gave it.
    if (amount <= 0) co_return;

    if (platform::Text* text = _awardText.get()) text->text = "";
    float accrued = 0;
    while (_awardCanvas && _awardCanvas->alpha < 1) {
        _awardCanvas->alpha += world().time().deltaTime * kFadePerSecond;
        co_await platform::endOfFrame();
    }
    const float total = static_cast<float>(amount);
    while (accrued < total) {
        // Each step adds the frame time's share of the total, so counting takes about one second
        // for any amount. The clamp makes the last value written exactly the total.
        accrued = std::clamp(accrued + world().time().deltaTime * total, 0.0f, total);
        if (platform::Text* text = _awardText.get())
            text->text = "+" + std::to_string(static_cast<int>(std::floor(accrued)));
        co_await platform::endOfFrame();
    }
}

void UIMain::Restart() {
    LevelManager::Restart(world());
}

void UIMain::OpenShop() {
    // OpenShop and OpenLevel load the same menu scene and differ only in this setting, 0 here and
    // 1 there, so it is written before the load.
    world().settings().setInt("Menu", 0);
    LevelManager::ToMenuScene(world());
}

void UIMain::OpenLevel() {
    world().settings().setInt("Menu", 1);
    LevelManager::ToMenuScene(world());
}

void UIMain::NextLevel() {
    LevelManager::ActivateNextLevel(world());
}

bool UIMain::receiveMessage(std::string_view name) {
    return platform::dispatchMessage(*this, name,
                                     {{"Restart", &UIMain::Restart},
                                      {"OpenShop", &UIMain::OpenShop},
                                      {"OpenLevel", &UIMain::OpenLevel},
                                      {"NextLevel", &UIMain::NextLevel}});
}

void UIMain::describe(platform::Fields<UIMain>& f) {
    // State the code fills itself, such as _levelIndex and _throwsImages, is not listed as a
    // field.
    f.field("_levelNumberText", &UIMain::_levelNumberText)
        .field("_moneyText", &UIMain::_moneyText)
        .field("_levelCompletedCanvas", &UIMain::_levelCompletedCanvas)
        .field("_winPanelStarsImages", &UIMain::_winPanelStarsImages)
        .field("_levelFailedCanvas", &UIMain::_levelFailedCanvas)
        .field("_awardText", &UIMain::_awardText)
        .field("_awardCanvas", &UIMain::_awardCanvas)
        .field("_confettiParticlePrefab", &UIMain::_confettiParticlePrefab)
        .field("_throwsLeftParent", &UIMain::_throwsLeftParent)
        .field("_throwImagePrafab", &UIMain::_throwImagePrafab)
        .field("_extraThrowImagePrefab", &UIMain::_extraThrowImagePrefab);
}
