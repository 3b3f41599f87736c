#pragma once
// The song list of the song menu: a vertical recycling scroll list of SongItem views showing
// the songs of one mod of the song table. Load lists another mod: when it has as many songs
// as the mod shown, only the views in sight are filled again; otherwise the list takes the
// new count and starts over at its top. Item heights are canvas units.
//
// The chosen song: the one whose picture or name was tapped, whose card came to rest in the
// middle of the list after a flick or drag, or whose card the focus frame (keys, gamepad)
// moved onto. Its card is highlighted and its preview plays (SongPreview). Leave (the menu's
// Back) forgets it and fades the preview out; StartLevel silences it at once. Main thread only.

#include "game/catalogue/CoverPictures.h"
#include "game/catalogue/SongTable.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
class RecyclingScrollList;
} // namespace engine

namespace game {

class SongItem;
class SongPreview;

class SongMenu : public engine::Component {
public:
    static constexpr float ItemHeight = 245; // canvas units

    // Set by the scene builder.
    engine::RecyclingScrollList* scroll = nullptr;
    std::shared_ptr<SongTable> songTable;
    SongPreview* preview = nullptr;

    int32_t currentMod = 0;  // the mod whose songs are listed
    bool isRegister = false; // the list's callbacks are attached

    void Load(int32_t indexMod);
    // Attaches the list's callbacks and its first count, once.
    void Register(int32_t indexMod);
    float ScrollOnOnHeight(int index) const;
    void OnFill(int index, engine::GameObject& view);

    const SongRef& Selected() const { return selected_; }
    void Select(SongRef song);
    // The song of the card in the middle of the list.
    void SelectAtCenter();
    void Leave();
    void StartLevel();

    void Update() override;

private:
    int SongCount(int32_t indexMod) const;
    void ShowSelection();
    void ShowSelection(SongItem& item) const;
    // The song of the card the focus frame stands in, if it stands in one of this list.
    SongRef FocusedSong() const;

    SongRef selected_;
    CoverPictures covers_; // the pictures of the songs its cards have shown
};

} // namespace game
