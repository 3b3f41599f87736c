#pragma once
// Moves the game between "Menu" and "Gameplay" and remembers the song of the next level and
// the mod it was started from (the song menu's pack; none for the tutorial, a song named on
// the command line or the rainbow offer), which gives the level its look.
// PlayNewSong shows the loading popup, makes every asset of the song ready (remote archives
// downloaded into the cache, built-in ones given a short fixed progress run), and opens the
// level when all are ready; the popup's back button cancels.
//
// A download that fails stops the loading: the popup says why in a player's words (no
// connection, a server error, not enough space), its back button still leads back, and its
// retry button (like any later PlayNewSong) downloads again (nothing was cached). A loading
// started from a level that could not start (its Retry) leads home on Back, there being no
// song list to go back to. Every loading has a generation number: reports of transfers and
// tweens of a loading that was cancelled or replaced are recognised by it and dropped.
//
// Lives for the whole run (created on first use, survives scene loads). Main thread only.

#include "game/catalogue/AssetPath.h"
#include "game/catalogue/Loading.h"
#include "game/catalogue/Song.h"
#include "game/common/Singleton.h"

#include "engine/routine/RoutineRunner.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class LevelManager : public Singleton<LevelManager> {
public:
    static constexpr const char* GameplayScene = "Gameplay";
    static constexpr const char* MenuScene = "Menu";
    static constexpr float LocalAssetSeconds = 1.0f;

    SongRef currentSong;
    std::string currentMod; // nameMod of the pack the song was picked in; empty: none
    std::vector<float> percentDown;
    std::vector<bool> totalDone;
    engine::Handle<Loading> loading;
    engine::RoutineHandle dependencyRoutine;

    void PlayNewSong(SongRef song, std::string nameMod = {});
    void ForcePlay(SongRef song, std::string nameMod = {});
    // The mod of the level: the one the song was started from, else the first mod of the song
    // table ("Song Table") that lists the song; empty when none does (the tutorial) or there
    // is no song.
    std::string LevelModName() const;
    void Back();
    // Loads the current song again after a failed download.
    void Retry();
    void AddToDownload(const AssetPath& assetPath);
    void UpdatePercentDown();
    void LoadToScenePlay();
    void ReloadLevel();
    void LoadToSceneMenu();

    // The loading under way (0 before the first); a report of an older one is stale.
    uint64_t Generation() const { return generation_; }
    bool Failed() const { return failed_; }

private:
    engine::Routine CheckDependencies(uint64_t generation);
    void MarkFailed(uint64_t generation, const AssetPath& assetPath, DownloadFailure why);
    bool IsCurrent(uint64_t generation) const { return generation == generation_ && !failed_; }

    uint64_t generation_ = 0;
    bool failed_ = false;
};

} // namespace game
