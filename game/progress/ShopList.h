#pragma once
// The shared shape of the shop's two lists (CharacterShop, ShopWeapon): the items offered, in
// display order, each in a slot made from the `item` template on the pages of a pager. When
// the list starts, the first item is unlocked for good, every slot shows its item's state and
// the current choice wears the outline. A click on a locked slot buys its item with diamonds
// and puts it in use at once: the price, the ownership and the item worn in one commit
// (DiamondLabel::TryRemove); with too few diamonds the slot shakes and `onTooFewDiamonds`
// runs (the shop offers free diamonds), and a purchase that cannot be kept changes nothing. A
// click on an owned slot puts it in use. Main thread only.

#include "game/common/Page.h"
#include "game/common/SwipeControl.h"
#include "game/progress/DataManager.h"
#include "game/progress/DiamondLabel.h"
#include "game/progress/ShopItem.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SmallFunction.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

template <typename Item>
class ShopList : public engine::Component {
public:
    std::vector<Item> wpItems;
    engine::PrefabRef item;         // one slot, carrying a ShopItem
    SwipeControl* parent = nullptr; // the pager whose pages hold the slots
    int itemsPerPage = 6;
    std::vector<ShopItem*> shopItems;
    engine::Action onTooFewDiamonds;

    void Start() override {
        BR_ASSERT(!wpItems.empty() && item && parent, "a shop list needs items, a slot template and a pager");
        const std::string current = CurrentName();
        wpItems.front().SetIsUnlock(true); // the first item is always free
        parent->Clean();
        parent->Initialize();
        Page* page = nullptr;
        for (size_t i = 0; i < wpItems.size(); ++i) {
            if (i % static_cast<size_t>(itemsPerPage) == 0) page = &parent->AddNewPage();
            engine::GameObject& slot = item->Instantiate(GetGameObject().GetScene(), &page->GetTransform());
            slot.SetActive(true);
            slot.SetName("Slot " + wpItems[i].name); // a script or a test names the slot by its item
            ShopItem* shopItem = slot.GetComponent<ShopItem>();
            BR_ASSERT(shopItem != nullptr, "the slot template carries a ShopItem");
            shopItems.push_back(shopItem);
            const Item& entry = wpItems[i];
            shopItem->Init(
                entry.icon, entry.pricePattern.value, entry.IsUnlock(), [this, i] { Unlock(i); }, [this, i] { Use(i); },
                entry.name == current);
        }
        for (Page* each : parent->pages) each->SortChild();
        parent->GotoPage(0);
    }

protected:
    virtual std::string CurrentName() const = 0;
    virtual void Show(const Item& entry) = 0;
    // Adds the write that makes `entry` the item worn.
    virtual void StageWorn(engine::StoreWrites& commit, const Item& entry) const = 0;

private:
    void Unlock(size_t index) {
        const Item& entry = wpItems[index];
        if (DataManager::Diamond() < entry.pricePattern.value) {
            shopItems[index]->Shake();
            if (onTooFewDiamonds) onTooFewDiamonds();
            return;
        }
        engine::StoreWrites bought;
        bought.SetInt(entry.UnlockKey(), 1);
        StageWorn(bought, entry);
        if (!DiamondLabel::TryRemove(entry.pricePattern.value, bought)) return;
        shopItems[index]->Unlock();
    }

    void Use(size_t index) {
        for (ShopItem* slot : shopItems) slot->UnUse();
        Show(wpItems[index]);
        shopItems[index]->Use();
    }
};

} // namespace game
