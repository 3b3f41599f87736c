/*
 * Fills the mod row from the song table and opens the song list of the tapped mod. Start prepares
 * the table and captions, gives the scroll list its callbacks and loads the first mod; after that
 * OnFill dresses each view the list asks for, and a tap records activeIndex and loads that mod.
 */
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
    captions_.clear();
    for (const SongTable::Mod& mod : songTable->mod) captions_.push_back(TabCaption(mod.nameMod));
    // The callbacks and captions come first, because once the list has a count it may ask for
    // views, and OnFill reads captions_ by the mod's index.
    scroll->SetItemCount(static_cast<int>(songTable->mod.size()));
    songMenu->Load(0);
}

void ModMenu::LoadMod(int32_t index) { songMenu->Load(index); }

// Breaks a long name at the space nearest its middle. "Summer Night Hits" has 17 characters, so
// the middle is 8; the spaces at 6 and 12 lie 2 and 4 away, and the first becomes the line break.
// On a tie the earlier space stays, and a name without spaces is returned unchanged.
std::string ModMenu::TabCaption(std::string_view nameMod) {
    constexpr size_t kOneLine = 12; // characters that read well on one line of a tab
    std::string caption(nameMod);
    if (caption.size() <= kOneLine) return caption;
    const size_t middle = caption.size() / 2;
    size_t best = std::string::npos;
    for (size_t i = caption.find(' '); i != std::string::npos; i = caption.find(' ', i + 1))
        if (best == std::string::npos ||
            (i > middle ? i - middle : middle - i) < (best > middle ? best - middle : middle - best))
            best = i;
    if (best != std::string::npos) caption[best] = '\n';
    return caption;
}

float ModMenu::ScrollOnOnWidth(int /*index*/) const { return TabWidth; }

void ModMenu::OnFill(int index, engine::GameObject& view) {
    if (index < 0 || static_cast<size_t>(index) >= songTable->mod.size()) return;
    auto* item = view.GetComponent<ModItem>();
    BR_ASSERT(item != nullptr, "a mod row view carries a ModItem");
    // The last tab is the one that cannot be chosen: with four mods that is index 3.
    const bool isLast = static_cast<size_t>(index) + 1 == songTable->mod.size();
    item->Init(
        captions_[static_cast<size_t>(index)],
        [this, index] {
            activeIndex = index;
            songMenu->Load(index);
        },
        activeIndex == index, !isLast);
}

} // namespace game
