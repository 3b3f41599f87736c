#pragma once
// The menu until the full song menu exists: the songs of the catalogue as a paged list, a
// difficulty choice, the diamond balance, and a way back into the last song. Picking a song
// stores the chosen difficulty for it and starts its level through the level navigation
// (downloads included). It opens the popup manager of the scene and plays the menu music.

#include "game/catalogue/Song.h"
#include "game/catalogue/SongTable.h"

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <vector>

namespace game {

class MenuScreen : public engine::Component {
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
    // The song a start request names (display or asset name), or null.
    SongRef FindSong(const std::string& name) const;
    void ShowPage(int newPage);
    void Choose(DifficultType type);
    void Play(int slot);
    void PlayLast();

    // The songs of a table that a player may pick: every mod but the last (not yet
    // available), each song once.
    static std::vector<SongRef> PlayableSongs(const SongTable& table);

    SongRef tutorial;                // set by the scene
    std::vector<SongRef> requestable;  // every song of the table: the command line may name any

private:
    // Once per run: the command line's song, or the tutorial while it was never played.
    void TakeStartRequest();
};

} // namespace game
