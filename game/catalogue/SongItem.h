#pragma once
// One song view of the song list: the song's picture (or a cover generated from its name when
// it has none), name, best score and chosen difficulty; the difficulty can be cycled, and the
// song is played when owned, or bought for 200 diamonds or tried once after a rewarded ad when
// it is not. Views are recycled by the list: Init fills one for a song, as often as the song
// comes into sight, and writes every label again.
//
// Stored values (Song accessors): the chosen difficulty is stored on every display, also
// when it did not change (a key already holding it needs no write); buying stores the bought
// flag. Buy spends through DiamondLabel, the bought flag in the same commit (a purchase that
// cannot be kept shows nothing); with too few diamonds it offers free diamonds
// (FreeDiamondsPopup). Try asks for a rewarded video (RewardedVideo: with none ready the player
// is told so), Play for an interstitial, and both start the level through LevelManager, from
// the mod the view was filled for.
// Main thread only.

#include "game/catalogue/Song.h"

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class CoverPictures;

class SongItem : public engine::Component {
public:
    static constexpr int32_t Price = 200; // diamonds
    static constexpr int BackgroundCount = 4;

    // Set by the scene builder (objects of this view).
    engine::GameObject* purchased = nullptr; // shown when the song is owned
    engine::GameObject* buy = nullptr;       // shown when it is not
    engine::Text* nameSong = nullptr;
    engine::Text* score = nullptr;
    engine::Text* diff = nullptr;
    engine::Image* previewImage = nullptr;
    engine::Text* coverInitials = nullptr; // on the generated cover
    engine::Image* backgroundImage = nullptr;
    engine::GameObject* highlight = nullptr;    // shown while this card's song is the chosen one
    engine::GameObject* soundingIcon = nullptr; // shown while its preview is heard
    std::vector<engine::SpriteRef> background;  // at least BackgroundCount

    SongRef songData;
    std::string nameMod;   // the mod whose list shows this view
    int32_t indexDiff = 0; // the chosen DifficultType, 0..2

    // Fills the card for `song` of the list of `mod`; its picture comes from the menu's `covers`.
    void Init(SongRef song, std::string_view mod, CoverPictures& covers);
    // Moves the difficulty by `amount`, wrapping at both ends, and shows and stores it.
    void ChangeDifficult(int amount);
    void Buy();
    void Try();
    void Play();
    // Makes this card's song the song menu's chosen one.
    void Select();
    void ShowSelected(bool selected, bool sounding);

    // Writes the card's words again when the player's language changed since.
    void Update() override;

    // The background of a name: a fixed draw 0..3 seeded by a hash of the name.
    static int BackgroundIndex(std::string_view name);
    // The colour of the generated cover of a name.
    static engine::Color CoverColor(std::string_view name);

private:
    void ChangeDiffText();
    // The best score and the difficulty's name, in the player's language.
    void ShowWords();
    void ShowPicture(CoverPictures& covers);
    void ShowOwned(bool owned);

    uint32_t wordsRevision_ = 0; // Strings::Revision() of the words shown
};

} // namespace game
