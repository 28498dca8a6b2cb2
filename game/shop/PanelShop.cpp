/*
 * Runs the shop's tabs, purchases and preview. Shop items add themselves to the skins or shields
 * list when they start, and a purchase draws from the open tab's list and takes the price from
 * CoinManager. Equipping an item calls back into SetSkin or SetShield, which redraw the preview
 * from the stored index. The coin text is refreshed by polling.
 */
#include "game/shop/PanelShop.h"

#include "game/shop/CoinManager.h"
#include "game/shop/Normalization.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"

namespace {

// Counts a missing coin manager as an empty wallet, so the display can still be drawn.
int balance() {
    const auto* wallet = Quarn::CoinManager::Instance.get();
    return wallet ? wallet->Coins() : 0;
}

// Buys one item of `notOwned`, drawn uniformly, when the tab is open and the price is there.
void buyRandom(platform::Random& random, bool tabOpen, std::vector<platform::Ref<shopItems>>& notOwned) {
    auto* wallet = Quarn::CoinManager::Instance.get();
    // The price must be fully covered: 999 coins buy nothing, 1000 leave 0. An empty list means
    // everything of that kind is owned, and no coins are taken.
    if (!tabOpen || !wallet || wallet->Coins() < PanelShop::kPrice || notOwned.empty()) return;
    const int pick = random.range(0, static_cast<int>(notOwned.size()));
    // Buy removes the item from this same list, so the picked index must not be used again
    // afterwards.
    if (shopItems* item = notOwned[pick].get()) item->Buy();
    wallet->RemoveCoins(PanelShop::kPrice);
}

}  // namespace

void PanelShop::awake() {
    // Set on waking, so that items can find the panel and its lists when they start.
    Instance = platform::Ref<PanelShop>(this);
}

void PanelShop::start() {
    SetImageSkin();
    showCoins();
    // Opens on the skin tab, which also sets the tab flags that OnBuyButton depends on.
    PressBtnSkin();
}

void PanelShop::update() {
    // Polled each frame, so a purchase or reward shows up without subscribing to CoinsUpdated.
    showCoins();
}

void PanelShop::showCoins() {
    if (auto* text = coinText.get())
        text->text = engine::Normalization::NormalizeScore(static_cast<float>(balance()), "0.0");
}

void PanelShop::PressBtnSkin() {
    showTab(true);
    SetImageSkin();
}

void PanelShop::PressBtnShield() {
    showTab(false);
    SetImageShield();
}

void PanelShop::showTab(bool skinTab) {
    if (auto* page = SkinPanel.get()) page->setActive(skinTab);
    if (auto* page = ShieldPanel.get()) page->setActive(!skinTab);
    // The open tab's own button is disabled, leaving just the other one to press.
    if (auto* button = BtnSkin.get()) button->interactable = !skinTab;
    if (auto* button = BtnShield.get()) button->interactable = skinTab;
    // Exactly one flag is true after this, which keeps a single buy press from purchasing in both
    // tabs.
    isBuySkin = skinTab;
    isBuyShield = !skinTab;
}

void PanelShop::OnBuyButton() {
    // Both kinds are tried, but the call for the closed tab returns at once.
    buyRandom(world().random(), isBuySkin, skins);
    buyRandom(world().random(), isBuyShield, shields);
}

void PanelShop::OnRewardButton() {
    if (auto* wallet = Quarn::CoinManager::Instance.get()) wallet->AddCoins(kReward);
}

// Called by a skin item while it is being equipped, after its index has been stored.
void PanelShop::SetSkin() {
    SetImageSkin();
}

void PanelShop::SetShield() {
    SetImageShield();
}

void PanelShop::SetImageSkin() {
    preview(listSkinSprite, "skin");
}

void PanelShop::SetImageShield() {
    preview(listShieldSprite, "shield");
}

// A stored index outside the list leaves the preview as it is.
void PanelShop::preview(const std::vector<std::string>& sprites, const char* key) {
    // The key must match the one shopItems writes on equipping, "skin" or "shield".
    const int index = world().settings().getInt(key);
    auto* image = PortalImage.get();
    if (image && index >= 0 && index < static_cast<int>(sprites.size()))
        image->sprite = sprites[index];
}

bool PanelShop::receiveMessage(std::string_view name) {
    return platform::dispatchMessage(*this, name,
                                     {{"PressBtnSkin", &PanelShop::PressBtnSkin},
                                      {"PressBtnShield", &PanelShop::PressBtnShield},
                                      {"OnBuyButton", &PanelShop::OnBuyButton},
                                      {"OnRewardButton", &PanelShop::OnRewardButton}});
}

void PanelShop::describe(platform::Fields<PanelShop>& f) {
    f.field("coinText", &PanelShop::coinText)
        .field("PortalImage", &PanelShop::PortalImage)
        .field("listSkinSprite", &PanelShop::listSkinSprite)
        .field("listShieldSprite", &PanelShop::listShieldSprite)
        .field("hero", &PanelShop::hero)
        .field("skins", &PanelShop::skins)
        .field("shields", &PanelShop::shields)
        .field("BtnSkin", &PanelShop::BtnSkin)
        .field("BtnShield", &PanelShop::BtnShield)
        .field("SkinPanel", &PanelShop::SkinPanel)
        .field("ShieldPanel", &PanelShop::ShieldPanel)
        .field("isBuySkin", &PanelShop::isBuySkin)
        .field("isBuyShield", &PanelShop::isBuyShield);
}
