#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// One item of a shop tab. Its sibling index in the tab's grid is the skin's index; its object
// name is its ownership key in the settings store. Its children are its look, all shown once it is
// owned; child 2 is the selection marker.
class shopItems : public platform::Component {
public:
    enum class ItemType { Skin = 0, Shield = 1 };

    bool isBuy = false;
    ItemType chooseItemType = ItemType::Skin;

    static void describe(platform::Fields<shopItems>& f);

    // Equips the item when it is owned (its own button).
    void OnSelect();
    // Makes the item owned and equips it (the shop's buy button).
    void Buy();
    bool receiveMessage(std::string_view name) override;

protected:
    void start() override;

private:
    // The settings keys of the item's tab.
    struct Keys {
        const char* equipped;
        const char* selected;
    };
    Keys keys() const;
    int skinIndex() const { return object().siblingIndex(); }
    void equip();
    void showLook();
    void hideSiblingMarkers();
    std::vector<platform::Ref<shopItems>>* notOwnedList() const;
};

// Scene data names the type: "Skin" or "Shield".
template <>
struct platform::FieldCodec<shopItems::ItemType> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, shopItems::ItemType* out) {
        static constexpr std::array<std::pair<std::string_view, shopItems::ItemType>, 2> names{
            {{"Skin", shopItems::ItemType::Skin}, {"Shield", shopItems::ItemType::Shield}}};
        return readNamed(j, r, names, out);
    }
};
