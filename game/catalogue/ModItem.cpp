/*
 * Init dresses a recycled view for a mod, and a tap moves the mark to this tab before running its
 * action. The shared currentItem_ handle lets the newly chosen tab unmark the previous one without
 * the row's help.
 */
#include "game/catalogue/ModItem.h"

#include "game/common/Strings.h"
#include "game/common/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

void ModItem::Init(std::string_view nameMod, engine::Action click, bool active, bool canInteract) {
    if (nameText) nameText->SetText(nameMod);
    if (button) button->SetInteractable(canInteract);
    if (!canInteract) {
        // Drops the action of the mod this view may have shown before.
        onClick = nullptr;
        UnSelect();
        return;
    }
    if (active)
        MakeChosen();
    else
        UnSelect();
    onClick = std::move(click);
}

void ModItem::Select() {
    if (check) check->SetActive(true);
    if (nameText) nameText->SetColor(enable);
}

void ModItem::UnSelect() {
    if (check) check->SetActive(false);
    if (nameText) nameText->SetColor(disable);
}

void ModItem::UnClick() {
    if (ModItem* current = CurrentItem()) current->UnSelect();
    currentItem_.Reset();
}

void ModItem::MakeChosen() {
    // Skipped when this tab is already the chosen one, which needs no unmarking.
    if (ModItem* current = CurrentItem(); current && current != this) current->UnSelect();
    currentItem_ = this;
    Select();
}

void ModItem::Start() {
    if (!button) return;
    // Added once; it reads onClick at the tap, so Init can replace the action freely.
    button->onClick.AddListener([this] {
        MakeChosen();
        if (onClick) onClick();
    });
    // The pack that is not open yet says so instead of doing nothing.
    button->onDimmedClick.AddListener([] { Toast::Show(Strings::Get("toast.comingSoon")); });
}

} // namespace game
