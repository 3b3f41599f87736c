#pragma once
// The level controller of the "Gameplay" scene. It takes the song chosen in the menu, loads
// its music, opponent animation, custom stage object and chart, waits for a tap (or Return,
// Space, the pad's A), counts down,
// starts the music, the note scheduler, the road, the stage effects and the hero, and then
// watches the music clock every frame: it updates the play screen and ends the song when less
// than 0.1 s of music is left (the win popup opens 1 real second later). It keeps the score,
// hears the hero's death (the stage pauses; the lose popup opens 3 real seconds later), revives
// as often as asked, and pauses, resumes and stops the level for the pause popup.
//
// Resuming a running song (the pause popup's Resume, or Escape) counts in first: 3, 2, 1 on the
// count-down images with their sounds, CountInStepSeconds of app time each, while game time
// and the music stay stopped, so nothing moves; then game time and the music go on together
// from where they stopped, and every arrow arrives on its note as if there had been no pause.
// Pausing again during the count-in stops it. A dead hero holds the level: resuming from the
// pause popup gives game time back (no count-in) but leaves the music and the arrows stopped
// until a revive, and a level that is lost never reaches the win step. A result popup (win or lose) replaces the pause:
// when one opens, the pause popup closes and game time runs again, and the pause button (or Escape) does nothing while
// it is up. Escape (or the pad's Start or B) pauses and resumes the level otherwise; the pause button takes no focus
// frame, its keys press it.
//
// A song whose music, opponent set, custom stage or chart cannot be loaded does not start:
// the logged error names the song and the asset, and the loading popup says in a player's
// words that the level cannot start and why, with Home and Retry (which makes the song ready
// again, downloading what was moved aside, and opens the level anew). One per level scene; main thread only. The
// level's clock is the music position (SoundManager::MusicTime); the waits of its start routine run on game time; the
// popups' delays on real time.

#include "game/catalogue/Loading.h"
#include "game/catalogue/Song.h"
#include "game/common/Singleton.h"
#include "game/gameplay/LevelController.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SmallFunction.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/TweenHandle.h"

#include <string>
#include <vector>

namespace game {

class Buc;
class Character;
class Enemy;
class MainPopup;
class Road;
class TutorialHints;

class GameManager : public Singleton<GameManager>, public LevelController {
public:
    static constexpr float EndOfSongSeconds = 0.1f;
    static constexpr float WinDelaySeconds = 1.0f;
    static constexpr float LoseDelaySeconds = 3.0f;
    static constexpr float CountDownStepSeconds = 0.75f;
    static constexpr float CountDownHoldSeconds = 0.5f; // a number stays opaque this long
    static constexpr float BeforeTapSeconds = 0.5f;
    static constexpr int CountInSteps = 3;            // 3, 2, 1
    static constexpr float CountInStepSeconds = 0.5f; // app time

    // Set by the scene.
    SongRef song;                                  // replaced by the menu's choice
    engine::Handle<Loading> loading;               // shows why a level cannot start
    std::vector<engine::AudioClip> beginSound;     // count-down sounds
    DifficultType difficult = DifficultType::Easy; // replaced by the song's stored difficulty
    Character* character = nullptr;
    Enemy* enemy = nullptr;
    Road* road = nullptr;
    Buc* buc = nullptr;
    engine::SpriteRenderer* prepareSr = nullptr;
    std::vector<engine::SpriteRef> prepareSprite; // image k shows with count-down sound k + 1
    engine::GameObject* textDrag = nullptr;
    TutorialHints* tutorialHints = nullptr; // the first-run level's lessons

    std::vector<float> percentDown;
    std::vector<float> percentLoad;
    MainPopup* mainPopup = nullptr;
    bool isPlay = false;
    engine::SpriteRef playerIcon;
    engine::SpriteRef enemyIcon;
    std::string opponentIcon = "Art/icon-opponent-default.svg"; // the stage's opponent's picture (the scene sets it)
    int currentScore = 0;
    int struckNotes = 0; // player notes struck this level

    float RatioSongPlayed() const { return ratioSongPlayed_; }
    // Why the level could not start; empty while all is well.
    const std::string& LoadError() const { return loadError_; }

    void AddScore() override;
    void UpdateScore();
    void Lose() override;
    Buc* GetBuc() override { return buc; }
    void Revive();
    void Pause();
    // How often the level was revived and paused so far (simulate reports them).
    int Revives() const { return revives_; }
    int Pauses() const { return pauses_; }
    // Gives game time back, after the count-in when a song is running.
    void Resume();
    void Stop();
    bool IsPaused() const { return paused_; }
    // From 0.5 s after the level loaded until the tap that starts it.
    bool WaitsForTap() const { return waitingForTap_; }
    // The tap that starts the level came.
    bool TapTaken() const { return tapTaken_; }
    // Between Resume and the song going on again.
    bool IsCountingIn() const { return countingIn_; }
    // False while a result popup is up: the play screen's pause does nothing then.
    bool CanPause() const { return !resultShown_; }
    bool HeroIsDead() const;
    static int GetReward(DifficultType type);

    // Progress helpers for loading code (the level flow itself does not use them): downloads
    // fill the first half of the loading bar, asset loads the second.
    struct LoadOperation {
        engine::SmallFunction<float()> progress; // 0..1
        engine::SmallFunction<bool()> isDone;
    };
    void AddToDownload(const AssetPath& assetPath);
    void AddToLoading(LoadOperation operation);
    void UpdatePercentDown();
    void UpdatePercentLoad();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartStep();
    engine::Routine StartSong();
    engine::Routine TrackLoad(LoadOperation operation, size_t index);
    // Loads what the song needs; false (with the reason recorded) when something is missing.
    bool LoadSongAssets(engine::AudioClip& music);
    // `reasonKey` names the player's text (Strings); `asset` and `why` are for the log.
    void FailLoading(std::string_view reasonKey, const std::string& asset, const std::string& why);
    void WinStep();
    void LoseStep();
    // Shows count-down image `index` opaque for most of a step of `stepSeconds`, then fades it
    // (on app time when `appTime`, else on game time).
    void ShowCountDownImage(int index, float stepSeconds, bool appTime);
    engine::Routine CountIn();
    void EndCountIn();
    // Closes the pause popup and lets game time run again, leaving the music as it is.
    void EndPause();
    // Escape, or the pad's Start or B: pauses, or resumes from the pause popup.
    void TogglePauseByKey();
    static bool PausePressed();
    // What starts the level once it waits: a tap anywhere, or Return, Space or the pad's A
    // (not while the pause popup is up).
    bool StartPressed() const;
    static int PlayerNoteCount();

    float ratioSongPlayed_ = 0;
    bool paused_ = false;
    engine::TweenHandle countDownFade_;
    engine::RoutineHandle countIn_;
    bool countingIn_ = false;
    bool waitingForTap_ = false;
    bool tapTaken_ = false;
    bool resultShown_ = false;
    int revives_ = 0;
    int pauses_ = 0;
    std::string loadError_;
    engine::AudioClip music_;
};

} // namespace game
