#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/shop/shopItems.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

// The menu's shop: two tabs of items (hero skins, shield skins), a buy button that spends 1000
// coins on a random item of the open tab not owned yet, a reward button, and a preview of the
// equipped skin of the open tab. Everything it decides lives in the settings store.
class PanelShop : public platform::Component {
public:
    static constexpr int kPrice = 1000;
    static constexpr int kReward = 1000;

    static inline platform::Ref<PanelShop> Instance;
    platform::Ref<platform::Text> coinText;
    platform::Ref<platform::Image> PortalImage;
    std::vector<std::string> listSkinSprite;    // preview picture of each hero skin
    std::vector<std::string> listShieldSprite;  // preview picture of each shield
    platform::Ref<platform::Object> hero;

    // Shop
    std::vector<platform::Ref<shopItems>> skins;    // hero-skin items not owned yet
    std::vector<platform::Ref<shopItems>> shields;  // shield items not owned yet
    platform::Ref<platform::Button> BtnSkin;
    platform::Ref<platform::Button> BtnShield;
    platform::Ref<platform::Object> SkinPanel;
    platform::Ref<platform::Object> ShieldPanel;
    bool isBuySkin = false;
    bool isBuyShield = false;

    static void describe(platform::Fields<PanelShop>& f);

    void PressBtnSkin();
    void PressBtnShield();
    void OnBuyButton();
    void OnRewardButton();
    void SetSkin();
    void SetShield();
    // The button bindings: each public operation above by its name.
    bool receiveMessage(std::string_view name) override;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void SetImageSkin();
    void SetImageShield();
    void showTab(bool skinTab);
    void showCoins();
    void preview(const std::vector<std::string>& sprites, const char* key);
};
