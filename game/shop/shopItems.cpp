/*
 * Tracks whether one shop item is owned and equips it. On start an owned item shows its look,
 * while an unowned one joins the panel's list for random purchase. Buying and selecting both end
 * in equip, which moves the marker, stores the choice and refreshes the panel's preview.
 */
#include "game/shop/shopItems.h"

#include <algorithm>

#include "game/shop/PanelShop.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"

namespace {

// Index of the child used as the selection marker; items with fewer than three children have none.
constexpr int kMarkerChild = 2;

void setMarker(platform::Object& item, bool shown) {
    if (item.childCount() > kMarkerChild) item.child(kMarkerChild)->setActive(shown);
}

}  // namespace

shopItems::Keys shopItems::keys() const {
    // The first key of each pair is the one the panel's preview reads.
    return chooseItemType == ItemType::Skin ? Keys{"skin", "skinselect"}
                                            : Keys{"shield", "shieldselect"};
}

std::vector<platform::Ref<shopItems>>* shopItems::notOwnedList() const {
    PanelShop* panel = PanelShop::Instance.get();
    if (!panel) return nullptr;
    return chooseItemType == ItemType::Skin ? &panel->skins : &panel->shields;
}

void shopItems::start() {
    // Ownership is stored under the object's name, so names must be unique among settings keys,
    // and renaming an item loses its purchase. An item with isBuy preset counts as owned without a
    // stored entry.
    if (world().settings().getInt(object().name()) == 1 || isBuy) {
        isBuy = true;
        showLook();
        // Must follow showLook, which switches on all children, the marker included.
        setMarker(object(), world().settings().getInt(keys().selected) == skinIndex());
    } else if (auto* list = notOwnedList()) {
        list->push_back(platform::Ref<shopItems>(this));
    }
}

// Takes no coins itself; the panel's purchase code charges for it.
void shopItems::Buy() {
    isBuy = true;
    world().settings().setInt(object().name(), 1);
    equip();
    if (auto* list = notOwnedList())
        std::erase_if(*list,
                      [this](const platform::Ref<shopItems>& item) { return item.get() == this; });
}

void shopItems::OnSelect() {
    // Selecting an item that is not owned does nothing.
    if (isBuy) equip();
}

void shopItems::equip() {
    // Clears the markers first, this item's own too; showLook then switches this one back on.
    hideSiblingMarkers();
    showLook();
    // Stored before the panel is told, because its preview reads this key back.
    world().settings().setInt(keys().equipped, skinIndex());
    if (PanelShop* panel = PanelShop::Instance.get()) {
        if (chooseItemType == ItemType::Skin)
            panel->SetSkin();
        else
            panel->SetShield();
    }
    world().settings().setInt(keys().selected, skinIndex());
}

void shopItems::showLook() {
    for (std::size_t i = 0; i < object().childCount(); ++i) object().child(i)->setActive(true);
}

void shopItems::hideSiblingMarkers() {
    platform::Object* grid = object().parent();
    if (!grid) return;
    // Items inactive in the hierarchy are skipped, so their markers keep their state.
    for (std::size_t i = 0; i < grid->childCount(); ++i)
        if (platform::Object* item = grid->child(i); item->activeInHierarchy())
            setMarker(*item, false);
}

bool shopItems::receiveMessage(std::string_view name) {
    return platform::dispatchMessage(*this, name, {{"OnSelect", &shopItems::OnSelect}});
}

void shopItems::describe(platform::Fields<shopItems>& f) {
    f.field("isBuy", &shopItems::isBuy).field("chooseItemType", &shopItems::chooseItemType);
}
