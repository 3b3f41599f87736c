#include "game/catalogue/ModMenu.h"

#include "game/catalogue/ModItem.h"
#include "game/catalogue/SongMenu.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RecyclingScrollList.h"

namespace game {

void ModMenu::Start() {
    if (!scroll) scroll = GetComponent<engine::RecyclingScrollList>();
    BR_ASSERT(scroll != nullptr && songMenu != nullptr, "the mod row needs its scroll list and the song list");
    if (!songTable || songTable->mod.empty() || songTable->mod.front().songs.empty()) {
        engine::Log::Error("catalogue: the song menu needs a song table whose first mod holds a song");
        return;
    }
    // The first song is everyone's, even on a new installation.
    songTable->mod.front().songs.front()->SetIsBought(true);
    songTable->InitNewHot();
    scroll->fill = [this](int index, engine::GameObject& view) { OnFill(index, view); };
    scroll->itemWidth = [this](int index) { return ScrollOnOnWidth(index); };
    scroll->SetItemCount(static_cast<int>(songTable->mod.size()));
    songMenu->Load(0);
}

void ModMenu::LoadMod(int32_t index) { songMenu->Load(index); }

float ModMenu::ScrollOnOnWidth(int /*index*/) const { return TabWidth; }

void ModMenu::OnFill(int index, engine::GameObject& view) {
    if (index < 0 || static_cast<size_t>(index) >= songTable->mod.size()) return;
    auto* item = view.GetComponent<ModItem>();
    BR_ASSERT(item != nullptr, "a mod row view carries a ModItem");
    const bool isLast = static_cast<size_t>(index) + 1 == songTable->mod.size();
    item->Init(songTable->mod[static_cast<size_t>(index)].nameMod,
               [this, index] {
                   activeIndex = index;
                   songMenu->Load(index);
               },
               activeIndex == index, !isLast);
}

} // namespace game
