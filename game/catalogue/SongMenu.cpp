#include "game/catalogue/SongMenu.h"

#include "game/catalogue/SongItem.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RecyclingScrollList.h"

namespace game {

int SongMenu::SongCount(int32_t indexMod) const {
    if (!songTable || indexMod < 0 || static_cast<size_t>(indexMod) >= songTable->mod.size()) return 0;
    return static_cast<int>(songTable->mod[static_cast<size_t>(indexMod)].songs.size());
}

void SongMenu::Register(int32_t indexMod) {
    if (isRegister) return;
    BR_ASSERT(scroll != nullptr, "the song menu needs its scroll list");
    isRegister = true;
    scroll->fill = [this](int index, engine::GameObject& view) { OnFill(index, view); };
    scroll->itemHeight = [this](int index) { return ScrollOnOnHeight(index); };
    scroll->SetItemCount(SongCount(indexMod));
}

void SongMenu::Load(int32_t indexMod) {
    Register(indexMod);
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
    item->Init(mod.songs[static_cast<size_t>(index)], mod.nameMod);
}

} // namespace game
