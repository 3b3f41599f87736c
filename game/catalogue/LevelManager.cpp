/*
 * Runs the loading of a song from the pick to the scene change. PlayNewSong records the song,
 * opens the popup and starts CheckDependencies, which hands each asset to AddToDownload and waits.
 * Callbacks report into percentDown and totalDone, one slot per asset, and the gameplay scene
 * opens once every slot is done. generation_ and failed_ together decide whether a report still
 * counts. ForcePlay skips all of this and opens the scene at once.
 */
#include "game/catalogue/LevelManager.h"

#include "game/catalogue/MenuHero.h"
#include "game/catalogue/SongTable.h"
#include "game/common/CurrentInstance.h"
#include "game/common/SoundManager.h"
#include "game/common/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <numeric>

namespace game {

// `song` must not be null: its name is read for the popup, and the routine reads its assets.
void LevelManager::PlayNewSong(SongRef song, std::string nameMod) {
    currentSong = std::move(song);
    currentMod = std::move(nameMod);
    ++generation_;
    failed_ = false;
    Loading* popup = UIManager::Instance().ShowPopup<Loading>({currentSong->nameSong});
    loading = popup;
    if (popup) {
        popup->InitBack([this] { Back(); });
        popup->InitRetry([this] { Retry(); });
    }
    // Cleared only after generation_ has gone up: a late callback of the previous loading still
    // holds an index into the old slots, and IsCurrent turns it away before it can index the
    // emptied vectors.
    percentDown.clear();
    totalDone.clear();
    engine::StopRoutine(dependencyRoutine);
    dependencyRoutine = engine::StartRoutine(*this, CheckDependencies(generation_));
    if (MenuHero* hero = CurrentInstance<MenuHero>::Get()) hero->HideCharacter();
}

engine::Routine LevelManager::CheckDependencies(uint64_t generation) {
    AddToDownload(currentSong->music);
    if (currentSong->enemyAnimator) AddToDownload(*currentSong->enemyAnimator);
    if (currentSong->customLevel) AddToDownload(*currentSong->customLevel);
    // All assets have their slot by now, so the test covers the whole song. A failure also ends
    // the wait, since the slot of the failed asset would stay false.
    co_await engine::WaitUntil(
        [this] { return failed_ || std::all_of(totalDone.begin(), totalDone.end(), [](bool done) { return done; }); });
    if (!IsCurrent(generation)) co_return; // a failure keeps the popup up with its message
    LoadToScenePlay();
}

// Appends one slot to both vectors, so the index taken here stays valid for this asset until the
// next loading clears them.
void LevelManager::AddToDownload(const AssetPath& assetPath) {
    const size_t index = percentDown.size();
    const uint64_t generation = generation_;
    engine::Log::Info("Start Download Asset: {}", assetPath.GetName());
    percentDown.push_back(0);
    totalDone.push_back(false);
    // The callbacks can run after this object is gone, so they hold a handle that is checked at
    // each call instead of `this`.
    engine::Handle<LevelManager> self(this);
    auto progress = [self, index, generation](float f) {
        LevelManager* manager = self.Get();
        if (!manager || !manager->IsCurrent(generation)) return;
        manager->percentDown[index] = f;
        manager->UpdatePercentDown();
    };
    if (!assetPath.isLocal) {
        assetPath.Download(
            [self, index, generation, assetPath](bool inCache) {
                LevelManager* manager = self.Get();
                if (!manager || !manager->IsCurrent(generation)) return;
                if (inCache) manager->totalDone[index] = true;
            },
            progress,
            [self, generation, assetPath](DownloadFailure why) {
                if (LevelManager* manager = self.Get()) manager->MarkFailed(generation, assetPath, why);
            });
        return;
    }
    // A built-in asset has nothing to fetch; the tween drives the same progress callback from 0 to
    // 1 and then marks the slot done, so the wait treats both kinds alike.
    engine::Tweens()
        .Value(0, 1, LocalAssetSeconds, [progress](float f) { progress(f); })
        .SetTarget(GetGameObject())
        .OnComplete([self, index, generation] {
            LevelManager* manager = self.Get();
            if (manager && manager->IsCurrent(generation)) manager->totalDone[index] = true;
        });
}

void LevelManager::MarkFailed(uint64_t generation, const AssetPath& assetPath, DownloadFailure why) {
    // Once failed_ is set IsCurrent is false, so the first failure of a loading is the one shown
    // and later ones are dropped.
    if (!IsCurrent(generation)) return;
    failed_ = true;
    engine::Log::Error("catalogue: could not download {} for \"{}\" ({})", assetPath.GetName(),
                       currentSong ? currentSong->nameSong : "?", Loading::FailureText(why));
    if (Loading* popup = loading.Get()) popup->ShowFailure(why);
}

void LevelManager::Retry() {
    if (currentSong) PlayNewSong(currentSong);
}

void LevelManager::UpdatePercentDown() {
    Loading* popup = loading.Get();
    if (!popup || percentDown.empty()) return;
    // The bar shows the plain mean, whatever the size of the assets: progress of 1, 0.5 and 0
    // gives 1.5 / 3 = 0.5, shown as 50%.
    float sum = std::accumulate(percentDown.begin(), percentDown.end(), 0.0f);
    popup->UpdatePercent(sum / static_cast<float>(percentDown.size()));
}

void LevelManager::Back() {
    if (MenuHero* hero = CurrentInstance<MenuHero>::Get()) hero->ShowCharacter();
    ++generation_; // whatever the cancelled loading still reports is stale now
    engine::StopRoutine(dependencyRoutine);
    if (Loading* popup = loading.Get()) popup->Hide();
    // A retry from a level that could not start: there is no song list to go back to.
    if (engine::Scenes().ActiveSceneName() == GameplayScene) LoadToSceneMenu();
}

void LevelManager::ForcePlay(SongRef song, std::string nameMod) {
    currentSong = std::move(song);
    currentMod = std::move(nameMod);
    LoadToScenePlay();
}

std::string LevelManager::LevelModName() const {
    if (!currentSong) return {};
    if (!currentMod.empty()) return currentMod;
    std::optional<SongTable> table = SongTable::Load(SongTable::ResourcePath);
    const SongTable::Mod* listing = table ? table->FirstModOf(currentSong->Name()) : nullptr;
    return listing ? listing->nameMod : std::string();
}

void LevelManager::LoadToScenePlay() {
    SoundManager::Instance().StopMusic();
    engine::Scenes().LoadScene(GameplayScene);
}

void LevelManager::ReloadLevel() { engine::Scenes().LoadScene(GameplayScene); }

void LevelManager::LoadToSceneMenu() { engine::Scenes().LoadScene(MenuScene); }

} // namespace game
