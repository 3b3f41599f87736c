/*
 * Pages through a song list and starts the chosen song. ShowPage and Choose keep the page and
 * difficulty for later clicks, and Play turns a slot back into a list index with the formula
 * ShowPage used.
 */
#include "game/menu/MenuScreen.h"

#include "game/catalogue/DifficultEx.h"
#include "game/catalogue/LevelManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

std::vector<SongRef> MenuScreen::PlayableSongs(const SongTable& table) {
    std::vector<SongRef> playable;
    // The last mod is left out. Writing m + 1 also avoids the wrap of size() - 1 on an empty
    // table.
    for (size_t m = 0; m + 1 < table.mod.size(); ++m)
        for (const SongRef& song : table.mod[m].songs)
            if (song && std::find(playable.begin(), playable.end(), song) == playable.end()) playable.push_back(song);
    return playable;
}

void MenuScreen::Start() {
    for (size_t i = 0; i < songButtons.size(); ++i)
        songButtons[i]->onClick.AddListener([this, i] { Play(static_cast<int>(i)); });
    // Button order must match the values of DifficultType, as the index is cast to it.
    for (size_t i = 0; i < difficultyButtons.size(); ++i)
        difficultyButtons[i]->onClick.AddListener([this, i] { Choose(static_cast<DifficultType>(i)); });
    Choose(chosen);
    ShowPage(0);
}

void MenuScreen::ShowPage(int newPage) {
    // Rounds up: 10 songs at 4 a page would give 13 / 4 = 3. The minimum of 1 keeps the modulo
    // below from dividing by zero.
    const int pages = std::max(1, (static_cast<int>(songs.size()) + SongsPerPage - 1) / SongsPerPage);
    // Wraps both ways: of 3 pages, -1 gives (-1 + 3) % 3 = 2 and 3 gives 0.
    page = (newPage % pages + pages) % pages;
    for (size_t slot = 0; slot < songButtons.size(); ++slot) {
        size_t index = static_cast<size_t>(page * SongsPerPage) + slot;
        bool filled = index < songs.size();
        songButtons[slot]->GetGameObject().SetActive(filled);
        if (filled && slot < songLabels.size()) songLabels[slot]->SetText(songs[index]->nameSong);
    }
    if (pageLabel) pageLabel->SetText(fmt::format("{} / {}", page + 1, pages));
}

void MenuScreen::Choose(DifficultType type) {
    chosen = type;
    if (difficultyLabel) {
        difficultyLabel->SetText(DifficultEx::GetName(type));
        difficultyLabel->SetColor(DifficultEx::GetColor(type));
    }
}

void MenuScreen::Play(int slot) {
    size_t index = static_cast<size_t>(page * SongsPerPage + slot);
    if (index >= songs.size()) return;
    songs[index]->SetCurrentDifficult(chosen);
    LevelManager::Instance().PlayNewSong(songs[index]);
}

void MenuScreen::PlayLast() {
    SongRef last = LevelManager::Instance().currentSong;
    if (!last && !songs.empty()) last = songs.front();
    if (!last) return;
    last->SetCurrentDifficult(chosen);
    LevelManager::Instance().PlayNewSong(last);
}

} // namespace game
