#include "game/catalogue/SongItem.h"

#include "game/ads/AdsManager.h"
#include "game/ads/RewardedVideo.h"
#include "game/catalogue/CoverPictures.h"
#include "game/catalogue/DifficultEx.h"
#include "game/catalogue/LevelManager.h"
#include "game/catalogue/SongMenu.h"
#include "game/common/Strings.h"
#include "game/progress/DataManager.h"
#include "game/progress/DiamondLabel.h"
#include "game/progress/FreeDiamondsPopup.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>
#include <cctype>

namespace game {
namespace {

constexpr int kDifficultyCount = 3; // Easy, Normal, Hard
constexpr engine::Vector2 kIconPixels{256, 256};

// FNV-1a: the same name gives the same number on every machine and every run.
uint32_t HashName(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// SplitMix64: a small generator whose every draw is well mixed, even the first one of a seed.
class NameGenerator {
public:
    explicit NameGenerator(std::string_view name) : state_(HashName(name)) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    uint64_t state_;
};

// The capitals of the first two words ("Laser Lagoon" -> "LL"), written into `out`.
std::string_view Initials(std::string_view name, std::array<char, 2>& out) {
    size_t count = 0;
    bool wordStart = true;
    for (char c : name) {
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        if (wordStart && count < out.size())
            out[count++] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        wordStart = false;
    }
    return {out.data(), count};
}

} // namespace

int SongItem::BackgroundIndex(std::string_view name) {
    return static_cast<int>(NameGenerator(name).Next() % BackgroundCount);
}

engine::Color SongItem::CoverColor(std::string_view name) {
    // Deep, saturated colours that keep white initials readable.
    static constexpr engine::Color kPalette[] = {
        {0.85f, 0.22f, 0.42f}, {0.20f, 0.45f, 0.90f}, {0.55f, 0.25f, 0.85f}, {0.05f, 0.60f, 0.55f},
        {0.90f, 0.45f, 0.10f}, {0.15f, 0.60f, 0.25f}, {0.75f, 0.15f, 0.65f}, {0.25f, 0.30f, 0.70f},
    };
    NameGenerator generator(name);
    generator.Next(); // the first draw chooses the background
    return kPalette[generator.Next() % std::size(kPalette)];
}

void SongItem::Init(SongRef song, std::string_view mod, CoverPictures& covers) {
    BR_ASSERT(song != nullptr, "a song item is filled with a song");
    songData = std::move(song);
    nameMod.assign(mod); // keeps its capacity: refills of a recycled view allocate nothing
    if (nameSong) nameSong->SetText(songData->nameSong);
    ShowPicture(covers);
    // A stored value out of range (an edited store) shows and stores Easy rather than nothing.
    const auto stored = static_cast<int32_t>(songData->CurrentDifficult());
    indexDiff = stored >= 0 && stored < kDifficultyCount ? stored : 0;
    ChangeDiffText();
    if (backgroundImage && static_cast<int>(background.size()) >= BackgroundCount)
        backgroundImage->SetSprite(background[static_cast<size_t>(BackgroundIndex(songData->nameSong))]);
    ShowOwned(songData->IsBought());
}

void SongItem::ShowPicture(CoverPictures& covers) {
    if (!previewImage) return;
    const std::string& icon = songData->icon;
    engine::SpriteRef picture = covers.Find(icon, kIconPixels);
    const bool hasPicture = picture != nullptr;
    if (!icon.empty() && !hasPicture)
        engine::Log::Warning("catalogue: song \"{}\" has no picture at \"{}\"", songData->nameSong, icon);
    if (hasPicture) {
        previewImage->SetSprite(std::move(picture));
        previewImage->SetColor(engine::Color::White());
    } else {
        // No picture: a cover of the song's own colour with its initials, never an empty box.
        previewImage->SetSprite(nullptr);
        previewImage->SetColor(CoverColor(songData->nameSong));
    }
    if (coverInitials) {
        std::array<char, 2> buffer{};
        coverInitials->SetText(hasPicture ? std::string_view{} : Initials(songData->nameSong, buffer));
    }
}

void SongItem::ChangeDiffText() {
    songData->SetCurrentDifficult(static_cast<DifficultType>(indexDiff));
    ShowWords();
}

void SongItem::ShowWords() {
    wordsRevision_ = Strings::Instance().Revision();
    if (score) {
        std::array<char, 96> text;
        score->SetText(Strings::FormatInto(text, "songs.bestScore", songData->Score()));
    }
    const DifficultType stored = songData->CurrentDifficult();
    if (!diff) return;
    diff->SetText(DifficultEx::GetShownName(stored));
    diff->SetColor(DifficultEx::GetColor(stored));
}

void SongItem::Update() {
    if (songData && wordsRevision_ != Strings::Instance().Revision()) ShowWords();
}

void SongItem::ChangeDifficult(int amount) {
    if (!songData) return;
    int value = indexDiff + amount;
    if (value < 0) value = kDifficultyCount - 1;
    if (value >= kDifficultyCount) value = 0;
    indexDiff = value;
    ChangeDiffText();
}

void SongItem::ShowOwned(bool owned) {
    if (purchased) purchased->SetActive(owned);
    if (buy) buy->SetActive(!owned);
}

void SongItem::Buy() {
    if (!songData) return;
    if (DataManager::Diamond() < Price) {
        FreeDiamondsPopup::Offer();
        return;
    }
    if (!DiamondLabel::TryRemove(Price, engine::StoreWrites().SetInt(songData->BoughtKey(), 1))) return;
    ShowOwned(true);
}

void SongItem::Try() {
    if (!songData) return;
    // The song of this moment: by the time the video ends the view may show another song.
    RewardedVideo::Offer([song = songData, mod = nameMod] { LevelManager::Instance().PlayNewSong(song, mod); });
}

void SongItem::Select() {
    if (!songData) return;
    if (SongMenu* menu = GetGameObject().GetComponentInParent<SongMenu>()) menu->Select(songData);
}

void SongItem::ShowSelected(bool selected, bool sounding) {
    if (highlight && highlight->ActiveSelf() != selected) highlight->SetActive(selected);
    if (soundingIcon && soundingIcon->ActiveSelf() != sounding) soundingIcon->SetActive(sounding);
}

void SongItem::Play() {
    if (!songData) return;
    if (SongMenu* menu = GetGameObject().GetComponentInParent<SongMenu>()) menu->StartLevel();
    LevelManager::Instance().PlayNewSong(songData, nameMod);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(nullptr);
}

} // namespace game
