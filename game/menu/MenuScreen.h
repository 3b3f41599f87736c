#pragma once
// The song menu until the full one exists: a popup of the menu scene (opened by the main
// menu's Play button) with the songs of the catalogue as a paged list, a difficulty choice,
// and a way back into the last song. Picking a song stores the chosen difficulty for it and
// starts its level through the level navigation (downloads included).

#include "game/catalogue/Song.h"
#include "game/catalogue/SongTable.h"

#include "game/common/UIPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <vector>

namespace game {

class MenuScreen : public UIPopup {
public:
    static constexpr int SongsPerPage = 8;

    // Set by the scene.
    std::vector<engine::Button*> songButtons;
    std::vector<engine::Text*> songLabels;
    std::vector<engine::Button*> difficultyButtons;  // Easy, Normal, Hard
    engine::Text* difficultyLabel = nullptr;
    engine::Text* pageLabel = nullptr;
    std::vector<SongRef> songs;  // every playable song, in table order, without repeats

    DifficultType chosen = DifficultType::Easy;
    int page = 0;

    void Start() override;
    void ShowPage(int newPage);
    void Choose(DifficultType type);
    void Play(int slot);
    void PlayLast();

    // The songs of a table that a player may pick: every mod but the last (not yet
    // available), each song once.
    static std::vector<SongRef> PlayableSongs(const SongTable& table);
};

} // namespace game
