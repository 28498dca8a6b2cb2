/*
 * Drives the shop in the real menu scene by pressing its buttons, then checks coins, ownership,
 * the equipped item and the picture shown. Ownership is stored in the settings under the name of
 * the item's object, and the equipped index under separate keys for skins and shields. The panel
 * keeps a list of what is still for sale in each tab, and a buy takes a random entry from it. A
 * restart reads the settings again and builds the scene anew, so the tests must then fetch the
 * panel again.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/play/PlayerController.h"
#include "game/shop/PanelShop.h"
#include "game/shop/shopItems.h"
#include "menu_fixture.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// Position of the marker among an item's children; it depends on the order of the children in the
// menu scene.
constexpr int kMarker = 2;

// The real menu's shop; hero skin 0 and shield 0 are owned from the start.
class Shop : public testing::Test {
protected:
    void SetUp() override {
        rebound_test::MenuWorld::catalogue(8);
        open(1000);
    }
    void open(int coins) {
        menu.open(0, coins);
        panel = &menu.get<PanelShop>("Canvas/Shop");
    }
    // The last part of the path is the object's name, which is also the settings key that records
    // the item as owned.
    static std::string itemPath(shopItems::ItemType type, int index) {
        return type == shopItems::ItemType::Skin
                   ? "Canvas/Shop/SkinPage/HeroSkin" + std::to_string(index)
                   : "Canvas/Shop/ShieldPage/ShieldSkin" + std::to_string(index);
    }
    shopItems& item(shopItems::ItemType type, int index) {
        return menu.get<shopItems>(itemPath(type, index));
    }
    static bool markerShown(const shopItems& i) { return i.object().child(kMarker)->activeSelf(); }
    // Which item of the tab shows the marker (-1: none), checking that at most one does.
    int markedItem(shopItems::ItemType type) {
        // Each tab has four items, numbered 0 to 3. Starting at -1 lets the check in the loop
        // notice a second marker.
        int marked = -1;
        for (int i = 0; i < 4; ++i) {
            if (!markerShown(item(type, i))) continue;
            EXPECT_EQ(marked, -1) << "two markers";
            marked = i;
        }
        return marked;
    }
    // Owned (by a buy or by the scene data), its look shown, its index equipped and marked.
    void expectEquipped(shopItems::ItemType type, int index) {
        const bool skin = type == shopItems::ItemType::Skin;
        shopItems& chosen = item(type, index);
        EXPECT_TRUE(chosen.isBuy);
        // An equipped item has all its children switched on, the marker among them.
        for (std::size_t c = 0; c < chosen.object().childCount(); ++c)
            EXPECT_TRUE(chosen.object().child(c)->activeSelf()) << c;
        // The index is kept under two keys for each kind of item, and the two must agree.
        EXPECT_EQ(menu.world().settings().getInt(skin ? "skin" : "shield"), index);
        EXPECT_EQ(menu.world().settings().getInt(skin ? "skinselect" : "shieldselect"), index);
        EXPECT_EQ(markedItem(type), index);
    }
    std::string preview() { return panel->PortalImage->sprite; }

    rebound_test::MenuWorld menu{"shop"};
    // Points into the loaded scene, so it has to be fetched again after every restart.
    PanelShop* panel = nullptr;
};

TEST_F(Shop, ItOpensOnTheHeroTabWithTheDefaultSkinsEquipped) {
    EXPECT_TRUE(panel->isBuySkin);
    EXPECT_FALSE(panel->isBuyShield);
    EXPECT_TRUE(panel->SkinPanel->activeSelf());
    EXPECT_FALSE(panel->ShieldPanel->activeSelf());
    EXPECT_FALSE(panel->BtnSkin->interactable);
    EXPECT_TRUE(panel->BtnShield->interactable);
    EXPECT_EQ(preview(), "menu/skin_0");
    // The list holds what is still for sale: four skins less the one owned from the start.
    EXPECT_EQ(panel->skins.size(), 3u);
    EXPECT_TRUE(item(shopItems::ItemType::Skin, 0).isBuy);
    EXPECT_EQ(markedItem(shopItems::ItemType::Skin), 0);
    EXPECT_EQ(menu.get<Text>("Canvas/Shop/Coins/Amount").text, "1.0K");

    menu.get<Button>("Canvas/Shop/Tabs/BtnShield").click();
    EXPECT_TRUE(panel->isBuyShield);
    EXPECT_FALSE(panel->isBuySkin);
    EXPECT_TRUE(panel->ShieldPanel->activeSelf());
    EXPECT_EQ(preview(), "menu/shield_0");
    // The shield page fills its list and shows its marker only once a frame has run after the tab
    // is opened.
    menu.frame();
    EXPECT_EQ(panel->shields.size(), 3u);
    EXPECT_EQ(markedItem(shopItems::ItemType::Shield), 0);
}

TEST_F(Shop, TheBuyButtonWantsTheFullPriceAndSomethingLeftToBuy) {
    struct Case {
        const char* name;
        int coins;
        bool allOwned;
    };
    // One case is a single coin short of the price of 1000; the other has plenty of coins but
    // nothing left to buy.
    for (const Case& c : {Case{"999 coins", 999, false}, Case{"all owned", 5000, true}}) {
        SCOPED_TRACE(c.name);
        if (c.allOwned)
            for (int i = 1; i < 4; ++i) menu.world().settings().setInt("HeroSkin" + std::to_string(i), 1);
        menu.restart(0);
        // Sets the balance to the case's amount whatever it was. In the second case the difference
        // is negative, 999 - 5000, so removing it adds 4001 coins.
        Quarn::CoinManager::Instance->RemoveCoins(menu.coins() - c.coins);
        panel = &menu.get<PanelShop>("Canvas/Shop");
        const std::size_t left = panel->skins.size();
        menu.get<Button>("Canvas/Shop/BuyButton").click();
        EXPECT_EQ(menu.coins(), c.coins);
        // A refused buy must change nothing: not the coins, the list, the equipped skin or the
        // marker.
        EXPECT_EQ(panel->skins.size(), left);
        EXPECT_EQ(menu.world().settings().getInt("skin"), 0);
        EXPECT_EQ(markedItem(shopItems::ItemType::Skin), 0);
    }
}

TEST_F(Shop, ABuyTakesOneOfTheSkinsNotOwnedEachWithTheSameChance) {
    menu.get<Button>("Canvas/Shop/BuyButton").click();
    EXPECT_EQ(menu.coins(), 0);
    ASSERT_EQ(panel->skins.size(), 2u);
    const int bought = menu.world().settings().getInt("skin");
    // Skin 0 is already owned and so can never be the one drawn.
    ASSERT_GE(bought, 1);
    expectEquipped(shopItems::ItemType::Skin, bought);
    EXPECT_EQ(menu.world().settings().getInt("HeroSkin" + std::to_string(bought)), 1);
    EXPECT_EQ(preview(), "menu/skin_" + std::to_string(bought));

    // Many more buys, each undone so that the same three stay for sale.
    std::map<int, int> picks;
    const int draws = 600;
    for (int n = 0; n < draws; ++n) {
        // The skin just bought is the equipped one, so the setting tells which buy to undo. All
        // four parts have to be undone: the flag, the stored key, the place in the list and the
        // price. Otherwise the next draw would have fewer skins to choose from or too few coins.
        shopItems& last = item(shopItems::ItemType::Skin, menu.world().settings().getInt("skin"));
        last.isBuy = false;
        menu.world().settings().deleteKey(last.object().name());
        panel->skins.push_back(Ref<shopItems>(&last));
        Quarn::CoinManager::Instance->AddCoins(1000);
        panel->OnBuyButton();
        ++picks[menu.world().settings().getInt("skin")];
        ASSERT_EQ(panel->skins.size(), 2u);
    }
    EXPECT_EQ(picks.size(), 3u);
    for (const auto& [index, count] : picks) {
        EXPECT_GE(index, 1);
        // With equal chances 600 draws give about 200 for each skin. The standard deviation is
        // about 11.5, so a margin of 50 is more than four of them and a fair draw very rarely
        // fails.
        EXPECT_NEAR(count, draws / 3, 50) << index;
    }
}

TEST_F(Shop, TheShieldTabNeverBuysAHeroSkin) {
    menu.get<Button>("Canvas/Shop/Tabs/BtnShield").click();
    menu.frame();
    // Together with the 1000 from the set-up this makes 10000, enough for every press, so only the
    // empty list can stop the fourth.
    Quarn::CoinManager::Instance->AddCoins(9000);
    std::vector<int> bought;
    for (int n = 0; n < 4; ++n) {
        menu.get<Button>("Canvas/Shop/BuyButton").click();
        bought.push_back(menu.world().settings().getInt("shield"));
    }
    // Three shields for sale: the fourth press finds none and keeps the coins.
    EXPECT_EQ(menu.coins(), 10000 - 3 * 1000);
    EXPECT_TRUE(panel->shields.empty());
    EXPECT_EQ(panel->skins.size(), 3u);
    EXPECT_EQ(menu.world().settings().getInt("skin"), 0);
    // The fourth press leaves the shield of the third equipped.
    EXPECT_EQ(bought[3], bought[2]);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(item(shopItems::ItemType::Shield, i).isBuy) << i;
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(item(shopItems::ItemType::Skin, i).isBuy) << i;
    EXPECT_EQ(preview(), "menu/shield_" + std::to_string(bought[3]));
}

TEST_F(Shop, AnOwnedSkinStaysOwnedEquippedAndMarkedAfterARestart) {
    menu.get<Button>("Canvas/Shop/BuyButton").click();
    const int bought = menu.world().settings().getInt("skin");
    // Only what was written to the settings survives this, so the checks below cannot pass on
    // values still held in memory.
    menu.restart(0);
    panel = &menu.get<PanelShop>("Canvas/Shop");
    expectEquipped(shopItems::ItemType::Skin, bought);
    EXPECT_EQ(panel->skins.size(), 2u);
    EXPECT_EQ(preview(), "menu/skin_" + std::to_string(bought));
    EXPECT_EQ(menu.coins(), 0);
}

TEST_F(Shop, SelectingEquipsOnlyOwnedItems) {
    using Type = shopItems::ItemType;
    // Ownership is read when the scene starts, so the keys are written first and the restart makes
    // them count.
    menu.world().settings().setInt("HeroSkin2", 1);
    menu.world().settings().setInt("ShieldSkin3", 1);
    menu.restart(0);
    panel = &menu.get<PanelShop>("Canvas/Shop");
    struct Case {
        Type type;
        int index;
        int equipped;  // afterwards
    };
    // The cases build on each other. Pressing skin 1, which is not owned, leaves 0 equipped; skin
    // 2 is owned and takes over; skin 0 can be chosen again. For shields, 2 is refused and 3
    // accepted.
    for (const Case& c : {Case{Type::Skin, 1, 0}, Case{Type::Skin, 2, 2}, Case{Type::Skin, 0, 0},
                          Case{Type::Shield, 2, 0}, Case{Type::Shield, 3, 3}}) {
        SCOPED_TRACE(itemPath(c.type, c.index));
        if (c.type == Type::Shield) menu.get<Button>("Canvas/Shop/Tabs/BtnShield").click();
        menu.frame();
        menu.get<Button>(itemPath(c.type, c.index)).click();
        expectEquipped(c.type, c.equipped);
        // Pressing an item that is not owned must not make it owned either; item 1 stays unbought
        // in both tabs.
        EXPECT_FALSE(item(c.type, 1).isBuy);
    }
}

TEST_F(Shop, TheNextLevelShowsTheEquippedHeroAndShield) {
    menu.world().settings().setInt("HeroSkin3", 1);
    menu.world().settings().setInt("ShieldSkin2", 1);
    menu.restart(0);
    menu.get<Button>("Canvas/Shop/SkinPage/HeroSkin3").click();
    menu.get<Button>("Canvas/Shop/Tabs/BtnShield").click();
    menu.frame();
    menu.get<Button>("Canvas/Shop/ShieldPage/ShieldSkin2").click();
    menu.get<Button>("Canvas/Shop/Back").click();  // to the home screen, which plays on
    menu.frame();
    menu.get<Button>("Canvas/Home/Play").click();
    // The level is not the active scene directly after the press, so frames have to run before its
    // name is checked.
    menu.frame();
    menu.frame();
    ASSERT_EQ(menu.world().scenes().activeSceneName(), "Classic_Level_1_1");
    auto heroes = menu.world().findComponents<PlayerController>();
    ASSERT_EQ(heroes.size(), 1u);
    const PlayerController& hero = *heroes[0];
    ASSERT_EQ(hero.Skins.size(), 4u);
    // The hero carries all four looks at once, and only the equipped one is switched on.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hero.Skins[i]->activeSelf(), i == 3) << i;
    // Checks both the template the hero makes shields from and the shield already in hand, since
    // either could be left at the default while the other is right.
    ASSERT_TRUE(hero._shieldPrefab);
    EXPECT_EQ(hero._shieldPrefab->name(), "ShieldIce");
    ASSERT_TRUE(hero._shield);
    EXPECT_EQ(hero._shield->name(), "ShieldIce");
}

}  // namespace
