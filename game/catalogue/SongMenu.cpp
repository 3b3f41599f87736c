/*
 * Shows the songs of one mod in a recycling list and keeps one song chosen across refills and mod
 * changes. Load sets the mod, and the list then calls back into OnFill for each view it needs. A
 * choice comes from a card, from the list settling or from the focus; all three go through Select,
 * which starts the preview and marks the cards.
 */
#include "game/catalogue/SongMenu.h"

#include "game/catalogue/SongItem.h"
#include "game/catalogue/SongPreview.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Selectable.h"

namespace game {

// A missing table or an index out of range counts as 0 songs, so the callers' range checks against
// this also protect their access to the table.
int SongMenu::SongCount(int32_t indexMod) const {
    if (!songTable || indexMod < 0 || static_cast<size_t>(indexMod) >= songTable->mod.size()) return 0;
    return static_cast<int>(songTable->mod[static_cast<size_t>(indexMod)].songs.size());
}

void SongMenu::Register(int32_t indexMod) {
    if (isRegister) return;
    BR_ASSERT(scroll != nullptr, "the song menu needs its scroll list");
    isRegister = true;
    // The callbacks capture this menu, so the list must not call them once the menu is gone.
    scroll->fill = [this](int index, engine::GameObject& view) { OnFill(index, view); };
    scroll->itemHeight = [this](int index) { return ScrollOnOnHeight(index); };
    scroll->onSettle = [this] { SelectAtCenter(); };
    scroll->SetItemCount(SongCount(indexMod));
}

void SongMenu::Load(int32_t indexMod) {
    Register(indexMod);
    // The old count must be read before currentMod changes, and currentMod must change before the
    // list is told, because OnFill reads it. Going from 12 songs to 12 only refills the visible
    // views; going from 12 to 8 sets a new count.
    const int previous = SongCount(currentMod);
    const int next = SongCount(indexMod);
    currentMod = indexMod;
    if (previous == next)
        scroll->RefillVisible();
    else
        scroll->SetItemCount(next);
}

float SongMenu::ScrollOnOnHeight(int /*index*/) const { return ItemHeight; }

void SongMenu::OnFill(int index, engine::GameObject& view) {
    if (index < 0 || index >= SongCount(currentMod)) return;
    auto* item = view.GetComponent<SongItem>();
    BR_ASSERT(item != nullptr, "a song list view carries a SongItem");
    const SongTable::Mod& mod = songTable->mod[static_cast<size_t>(currentMod)];
    item->Init(mod.songs[static_cast<size_t>(index)], mod.nameMod, covers_);
    // A recycled view still carries the marks of the song it showed before.
    ShowSelection(*item);
}

void SongMenu::Select(SongRef song) {
    if (!song) return;
    selected_ = std::move(song);
    // The preview starts before the cards are marked, because the sounding mark asks it what is
    // playing.
    if (preview) preview->Play(selected_);
    ShowSelection();
}

void SongMenu::SelectAtCenter() {
    const int index = scroll ? scroll->ItemAtCenter() : -1;
    // Also covers a missing list, which gives -1 above.
    if (index < 0 || index >= SongCount(currentMod)) return;
    Select(songTable->mod[static_cast<size_t>(currentMod)].songs[static_cast<size_t>(index)]);
}

void SongMenu::Leave() {
    selected_.reset();
    if (preview) preview->Stop();
    ShowSelection();
}

// The choice is kept, unlike in Leave; only the sound ends.
void SongMenu::StartLevel() {
    if (preview) preview->StopAtOnce();
}

void SongMenu::ShowSelection(SongItem& item) const {
    // Records are compared by pointer, so a song shared by two mods stays marked in both lists.
    const bool chosen = selected_ != nullptr && item.songData == selected_;
    item.ShowSelected(chosen, chosen && preview && preview->Playing() == selected_.get());
}

void SongMenu::ShowSelection() {
    if (!scroll) return;
    // The views are the list's children; a free one is filled again before it is shown.
    for (engine::Transform* child : scroll->GetTransform().Children())
        if (auto* item = child->GetGameObject().GetComponent<SongItem>()) ShowSelection(*item);
}

SongRef SongMenu::FocusedSong() const {
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events || !events->Focus().IsShown()) return nullptr;
    const engine::Selectable* focused = events->Focus().Focused();
    // The focus may be on a button inside a card, so the walk goes up through the parents until it
    // meets a SongItem.
    for (const engine::Transform* t = focused ? &focused->GetTransform() : nullptr; t; t = t->Parent()) {
        if (t == &GetTransform()) return nullptr; // in the list, not in a card
        if (const auto* item = t->GetGameObject().GetComponent<SongItem>()) return item->songData;
    }
    return nullptr;
}

void SongMenu::Update() {
    SongRef focused = FocusedSong();
    // Comparing with the current choice keeps the preview from being started again on every frame.
    // While a card has the focus, its song replaces one chosen in another way at the next update.
    if (focused && focused != selected_) Select(std::move(focused));
    ShowSelection(); // the preview's two plays end on their own
}

} // namespace game
