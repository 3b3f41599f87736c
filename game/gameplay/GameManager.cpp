/*
 * Runs a level from loading to its result. StartStep picks the song and starts the StartSong
 * routine, which loads the assets, waits for the tap, counts down and sets isPlay; from then on
 * Update follows the music clock until the end of the song leads to WinStep, while Lose leads to
 * LoseStep. Pausing works through the engine's time scale and the music together, and a running
 * song comes back through the CountIn routine. The flags paused_, countingIn_ and isPlay, with the
 * hero's death, decide which of these paths may act.
 */
#include "game/gameplay/GameManager.h"

#include "game/catalogue/DifficultEx.h"
#include "game/catalogue/LevelManager.h"
#include "game/common/SoundManager.h"
#include "game/common/Strings.h"
#include "game/common/Timer.h"
#include "game/common/TimingSettings.h"
#include "game/common/UIManager.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/Buc.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/LevelResult.h"
#include "game/gameplay/LosePopup.h"
#include "game/gameplay/MainPopup.h"
#include "game/gameplay/PausePopup.h"
#include "game/gameplay/Road.h"
#include "game/gameplay/TutorialHints.h"
#include "game/gameplay/WinPopup.h"
#include "game/progress/DataManager.h"

#include "engine/anim/AnimatorOverrideController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/FrameTime.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <numeric>

namespace game {
namespace {

// The one song that does not get the optimize flag on Easy (see LoadSongAssets).
constexpr const char* kTutorialName = "Tutorial";
// The play screen's opponent icon for a song without one of its own.

engine::AnimatorControllerRef LoadControllerResource(std::string_view name) {
    // Handed to the override controller's loader as its way to get controllers by name; a null
    // result means that the JSON could not be loaded.
    std::optional<nlohmann::json> json = engine::Resources::LoadJson(name);
    if (!json) return nullptr;
    return engine::AnimatorController::FromJson(*json, name);
}

} // namespace

void GameManager::Awake() {
    TimingSettings::Apply();
    BecomeCurrent(*this);
}

void GameManager::OnDestroy() { StopBeingCurrent(*this); }

void GameManager::Start() {
    UIManager::Instance().Init([this] { StartStep(); });
    // The start routine waits on game time, so a time scale left at 0 would hold it before the
    // tap.
    engine::Time().SetTimeScale(1);
}

void GameManager::StartStep() {
    // The menu's choice wins and brings its own difficulty; without one, the scene's song is
    // played at the scene's difficulty.
    if (SongRef chosen = LevelManager::Instance().currentSong) {
        song = chosen;
        difficult = song->CurrentDifficult();
    }
    if (!song) {
        FailLoading("loading.noSongChosen", "the song", "no song was chosen");
        return;
    }
    engine::StartRoutine(*this, StartSong());
    playerIcon = DataManager::LoadCurrentCharacter().childIcon;
    enemyIcon = engine::MakeSprite(song->childIcon.empty() ? opponentIcon : song->childIcon, {128, 128});
    mainPopup = UIManager::Instance().ShowPopup<MainPopup>(
        {song->nameSong, static_cast<int>(difficult), playerIcon, enemyIcon});
    UpdateScore();
}

// Records the failure for the log and shows the player's version of it. With the asset "the chart"
// and a song named A, the log reads: Cannot load the chart of "A": and then the reason. The song
// part is left out when there is no song, and the popup steps are skipped when no popup comes
// back.
void GameManager::FailLoading(std::string_view reasonKey, const std::string& asset, const std::string& why) {
    loadError_ = "Cannot load " + asset + (song ? " of \"" + song->nameSong + "\"" : "") + ": " + why;
    engine::Log::Error("level: {}", loadError_);
    // A level that cannot start asks for no drag.
    if (textDrag) textDrag->SetActive(false);
    Loading* popup = UIManager::Instance().ShowPopup<Loading>({song ? song->nameSong : std::string()});
    loading = popup;
    if (!popup) return;
    popup->ShowLoadFailure(Strings::Get(reasonKey));
    popup->InitBack([] {
        // Stop comes before the scene change so that the menu does not inherit a stopped time
        // scale or the level's music.
        GameManager::Instance().Stop();
        LevelManager::Instance().LoadToSceneMenu();
    });
    // The same song from the same pack: what was moved aside is downloaded again.
    popup->InitRetry([chosen = song] {
        LevelManager& levels = LevelManager::Instance();
        if (chosen)
            levels.PlayNewSong(chosen, levels.currentMod);
        else
            levels.LoadToSceneMenu();
    });
}

// Loads in a fixed order and stops at the first failure, after FailLoading has reported it. Files
// that came through the song's asset paths are also dropped from the cache, because a Retry would
// otherwise meet the same bad copy.
bool GameManager::LoadSongAssets(engine::AudioClip& music) {
    music = song->music.LoadObject<engine::AudioClip>(song->music.remotePath + ".mp3");
    // A clip without length counts as a failed load. Update also depends on this: with a total of
    // 0 the song would be over in its first frame.
    if (music.Length() <= 0) {
        song->music.DiscardCache("its music does not play");
        FailLoading("loading.musicNotPlayable", "the music", song->music.GetName());
        return false;
    }
    // The same chart file serves every difficulty; what differs is the record passed to
    // ArrowManager below. A nameJson of "abc" gives "Json/abc-easy".
    const std::string chartPath = "Json/" + song->nameJson + "-easy";
    std::optional<std::string> chart = engine::Resources::LoadText(chartPath);
    if (!chart) {
        FailLoading("loading.notesNotRead", "the chart", chartPath);
        return false;
    }
    // The opponent set is optional: a song without one leaves the scene's opponent as it is and
    // registers no pose handler here.
    if (song->enemyAnimator) {
        nlohmann::json set =
            song->enemyAnimator->LoadObject<nlohmann::json>(song->enemyAnimator->remotePath + ".overrideController");
        auto controller = set.is_null() ? nullptr
                                        : engine::AnimatorOverrideController::FromJson(
                                              set, song->enemyAnimator->GetName(), LoadControllerResource);
        if (!controller) {
            song->enemyAnimator->DiscardCache("its opponent animation set does not load");
            FailLoading("loading.opponentNotRead", "the opponent's animations", song->enemyAnimator->GetName());
            return false;
        }
        if (enemy) {
            enemy->Init(controller);
            // Set drops the handlers already there, so it has to run before the custom stage below
            // is instantiated, whose opponent adds its own. The handle turns the call into nothing
            // once the opponent is destroyed.
            onEnemyClick.Set([target = engine::Handle<Enemy>(enemy)](ArrowDirection direction) {
                if (Enemy* e = target.Get()) e->ChangeAnimation(direction);
            });
        }
    }
    if (song->customLevel) {
        engine::PrefabRef level = song->customLevel->LoadObject<engine::PrefabRef>();
        if (!level) {
            song->customLevel->DiscardCache("its custom stage does not load");
            FailLoading("loading.stageNotRead", "the custom stage", song->customLevel->GetName());
            return false;
        }
        engine::Instantiate(*level);
    }
    std::optional<Song::Difficult> record = song->GetDifficult(difficult);
    if (!record) {
        FailLoading("loading.difficultyMissing", "the difficulty", std::string(DifficultEx::GetName(difficult)));
        return false;
    }
    bool optimize = difficult == DifficultType::Easy && song->nameSong != kTutorialName;
    // A returned string is the error, so an empty optional means success. The chart text is moved
    // in and must not be read after this line.
    if (std::optional<std::string> error = ArrowManager::Instance().Init(*record, std::move(*chart), optimize)) {
        FailLoading("loading.notesNotRead", "the chart", chartPath + ": " + *error);
        return false;
    }
    // Has to follow Init, which is given the chart that the tutorial flag and the notes depend on.
    if (tutorialHints && ArrowManager::Instance().isTutorial)
        tutorialHints->Begin(ArrowManager::Instance().noteData, record->duration);
    // Only stores the speed, the inverse of the duration: 2 gives 0.5. StartSong applies it with
    // SetSpeed when the music starts.
    if (road) road->speed = 1 / record->duration;
    return true;
}

engine::Routine GameManager::StartSong() {
    percentDown.clear();
    // Leaving here keeps isPlay false, so Update does no more than listen for the pause key.
    if (!LoadSongAssets(music_)) co_return; // the level stays in its loading state
    if (prepareSr) prepareSr->GetGameObject().SetActive(false);
    co_await engine::WaitForSeconds(BeforeTapSeconds);
    // The flag is true only while taps are being polled, so a tap during the first half second
    // does not start the level.
    waitingForTap_ = true;
    co_await engine::WaitUntil([this] { return StartPressed(); });
    waitingForTap_ = false;
    tapTaken_ = true;
    if (textDrag) textDrag->SetActive(false);
    if (character) character->Begin();
    // The first sound plays without an image, and each later one shows the image before its own
    // number: sound 1 goes with image 0. Four sounds take 4 × 0.75 = 3 s of game time, so a pause
    // holds the count where it is.
    for (size_t i = 0; i < beginSound.size(); ++i) {
        SoundEx::Play(beginSound[i], 1);
        if (i > 0) ShowCountDownImage(static_cast<int>(i) - 1, CountDownStepSeconds, false);
        co_await engine::WaitForSeconds(CountDownStepSeconds);
    }
    if (prepareSr) prepareSr->GetGameObject().SetActive(false);
    if (character) character->Run();
    if (road) road->SetSpeed(road->speed);
    // The music starts before isPlay is set, because Update then reads the music clock and could
    // take a song that has not begun for one that has ended.
    SoundManager::Instance().PlayMusic(music_, false);
    ArrowManager::Instance().Play();
    isPlay = true;
    if (buc) buc->Run();
}

void GameManager::ShowCountDownImage(int index, float stepSeconds, bool appTime) {
    // Sounds and images are separate lists set by the scene; a sound without an image of its own
    // shows nothing new. Callers pass indexes from 0 up.
    if (!prepareSr || index >= static_cast<int>(prepareSprite.size())) return;
    prepareSr->GetGameObject().SetActive(true);
    prepareSr->SetSprite(prepareSprite[static_cast<size_t>(index)]);
    prepareSr->SetColor(engine::Color::White());
    // Fully readable for most of its step, then gone just before the next number. The last
    // number's fade ends in this very frame: it must not write its 0 over the new number.
    const float hold = stepSeconds * (CountDownHoldSeconds / CountDownStepSeconds);
    // The hold is two thirds of the step: a step of 0.75 s holds for 0.5 s and fades for 0.25 s,
    // one of 0.5 s holds for about 0.33 s and fades for about 0.17 s.
    countDownFade_.Kill();
    countDownFade_ = engine::Tweens()
                         .Fade(*prepareSr, 0, stepSeconds - hold)
                         .SetDelay(hold)
                         .SetEase(engine::Ease::InQuad)
                         .SetUnscaled(appTime);
}

void GameManager::Update() {
    // Read before the early return below, so the key also works before the song starts and while
    // the hero is dead.
    if (PausePressed()) TogglePauseByKey();
    // A dead hero holds the music clock; until a revive the song cannot end.
    if (!isPlay || HeroIsDead()) return;
    SoundManager& sound = SoundManager::Instance();
    const float total = sound.TotalMusicTime();
    const float t = sound.MusicTime();
    if (total - t < EndOfSongSeconds) {
        // Cleared first, so that the win is scheduled once and not again in each frame of the
        // delay.
        isPlay = false;
        engine::Log::Info("win");
        if (character) character->Win();
        if (road) road->Pause();
        ArrowManager::Instance().isStart = false;
        Timer::DelayedCall(
            WinDelaySeconds,
            [self = engine::Handle<GameManager>(this)] {
                // The delay can outlast the level, so the callback goes through a handle and does
                // nothing when the manager is gone.
                if (GameManager* manager = self.Get()) manager->WinStep();
            },
            false, this);
    }
    if (mainPopup) mainPopup->UpdateTime(total - t);
    // Kept as a member because it stops changing at the hero's death, and LoseStep then shows how
    // far the song got.
    ratioSongPlayed_ = total > 0 ? t / total : 0;
    if (mainPopup) mainPopup->UpdateFill(ratioSongPlayed_);
}

void GameManager::WinStep() {
    engine::Log::Info("level: won with score {}", currentScore);
    // The old best is read before the commit below, which may overwrite it. Only a higher score is
    // a new best: 100 against a stored 100 writes no score, though the reward is still staged.
    const int best = song->Score();
    const bool newBest = best < currentScore;
    const int reward = GetReward(song->CurrentDifficult());
    // The win is kept at once, its reward as pending diamonds until the win popup pays it:
    // a game that ends on the popup pays the reward at its next start.
    engine::StoreWrites won;
    if (newBest) won.SetInt(song->ScoreKey(), currentScore);
    DataManager::StagePendingDiamond(won, reward);
    // Score and pending reward go to the store in one commit, before any popup is opened.
    engine::Store().Commit(won);
    EndPause();
    resultShown_ = true;
    const LevelResult result{currentScore, struckNotes, PlayerNoteCount(), std::max(best, currentScore), newBest};
    UIManager::Instance().ShowPopup<WinPopup>(result.WithLead(reward));
    SoundManager& sound = SoundManager::Instance();
    sound.PlayMusic(sound.GetSoundTable().win, true);
}

void GameManager::AddScore() {
    ++struckNotes;
    // Uses the song's current difficulty, as the reward in WinStep does; the member is only the
    // fallback without a song.
    currentScore += DifficultEx::GetScore(song ? song->CurrentDifficult() : difficult);
    UpdateScore();
}

void GameManager::UpdateScore() {
    if (mainPopup) mainPopup->UpdateScore(currentScore);
}

// Stops road, effects, music and arrows at once and leaves the popup to a delayed call. isPlay
// stays true: Update is held by the hero's death alone, so a revive need not set it again.
void GameManager::Lose() {
    SoundManager& sound = SoundManager::Instance();
    engine::Log::Info("level: lost at {:.2f} s of music with score {}", sound.MusicTime(), currentScore);
    SoundEx::Play(sound.GetSoundTable().soundDeath, 1);
    Timer::DelayedCall(
        LoseDelaySeconds,
        [self = engine::Handle<GameManager>(this)] {
            if (GameManager* manager = self.Get()) manager->LoseStep();
        },
        false, this);
    if (road) road->Pause();
    if (buc) buc->Pause();
    sound.PauseMusic();
    ArrowManager::Instance().Pause();
}

void GameManager::LoseStep() {
    EndPause();
    resultShown_ = true;
    // Nothing is stored on a loss: the best shown is the stored one, even if this score is higher,
    // and it is never marked as new.
    const LevelResult result{currentScore, struckNotes, PlayerNoteCount(), song->Score(), false};
    UIManager::Instance().ShowPopup<LosePopup>(result.WithLead(ratioSongPlayed_));
}

// Counts the notes flagged mustHit, the total that struckNotes is shown against. It reads the
// scheduler's list, so it is meaningful only after ArrowManager has been initialised.
int GameManager::PlayerNoteCount() {
    const std::vector<NoteData>& notes = ArrowManager::Instance().noteData;
    return static_cast<int>(std::count_if(notes.begin(), notes.end(), [](const NoteData& n) { return n.mustHit; }));
}

// A level without a character counts as having a living hero.
bool GameManager::HeroIsDead() const { return character && character->isDead; }

// Undoes Lose part by part. EndPause gives back game time but not the music, which is therefore
// resumed here, and clearing resultShown_ allows pausing again.
void GameManager::Revive() {
    EndPause();
    resultShown_ = false;
    ++revives_;
    if (character) character->Revive();
    if (road) road->Resume();
    if (buc) buc->Resume();
    UIManager::Instance().HidePopup<LosePopup>();
    SoundManager::Instance().ResumeMusic();
    ArrowManager::Instance().Resume();
}

void GameManager::Pause() {
    // The count-in runs on app time and would go on under the pause, then restart time and music
    // by itself, so it is stopped first.
    EndCountIn();
    paused_ = true;
    ++pauses_;
    engine::Time().SetTimeScale(0);
    SoundManager::Instance().PauseMusic();
}

void GameManager::Resume() {
    // Drops at once although time stands still until the count-in ends, so the pause key during
    // the count-in pauses again instead of resuming.
    paused_ = false;
    if (isPlay && !HeroIsDead()) {
        EndCountIn();
        countingIn_ = true;
        countIn_ = engine::StartRoutine(*this, CountIn());
        return;
    }
    // Reached before the song starts, after it has ended or with a dead hero: nothing is moving to
    // the music, so time returns without a count. Only a dead hero keeps the music stopped.
    engine::Time().SetTimeScale(1);
    if (!HeroIsDead()) SoundManager::Instance().ResumeMusic();
}

// Game time stays at 0 throughout: the road, the hero, the arrows and the music wait for the
// last number.
engine::Routine GameManager::CountIn() {
    // Three steps of 0.5 s make 1.5 s. The waits must be real-time ones, since at time scale 0 a
    // game-time wait would not end.
    for (int i = 0; i < CountInSteps; ++i) {
        // The start's count-down sounds: sound k + 1 goes with image k.
        if (static_cast<size_t>(i + 1) < beginSound.size()) SoundEx::Play(beginSound[static_cast<size_t>(i + 1)], 1);
        ShowCountDownImage(i, CountInStepSeconds, true);
        co_await engine::WaitForSecondsRealtime(CountInStepSeconds);
    }
    EndCountIn();
    engine::Time().SetTimeScale(1);
    SoundManager::Instance().ResumeMusic();
}

void GameManager::EndCountIn() {
    // Does nothing unless a count-in is running. Pause calls this during the opening count-down
    // too, which shares the image and the fade; without the check its number would vanish.
    if (!countingIn_) return;
    countingIn_ = false;
    engine::StopRoutine(countIn_);
    countDownFade_.Kill();
    if (prepareSr) prepareSr->GetGameObject().SetActive(false);
}

// For leaving the level: clears every form of pause and ends the music, but does not touch isPlay
// or close a popup.
void GameManager::Stop() {
    EndCountIn();
    paused_ = false;
    engine::Time().SetTimeScale(1);
    SoundManager::Instance().ForceStopMusic();
}

// Called before a result popup and on a revive. The music is left alone because the callers
// differ: a win plays its own, a loss stays silent and a revive resumes the song.
void GameManager::EndPause() {
    if (!paused_) return;
    paused_ = false;
    engine::Time().SetTimeScale(1);
    UIManager::Instance().HidePopup<PausePopup>();
}

bool GameManager::StartPressed() const {
    const engine::Input& input = engine::GetInput();
    if (input.PointerWentDown()) return true;
    using engine::Key, engine::PadButton;
    // Keys count only outside a pause, so that one used in the pause popup does not also start the
    // level.
    return !paused_ &&
           (input.KeyWentDown(Key::Return) || input.KeyWentDown(Key::Space) || input.PadWentDown(PadButton::A));
}

bool GameManager::PausePressed() {
    const engine::Input& input = engine::GetInput();
    using engine::PadButton;
    return input.KeyWentDown(engine::Key::Escape) || input.PadWentDown(PadButton::Start) ||
           input.PadWentDown(PadButton::B);
}

void GameManager::TogglePauseByKey() {
    if (!paused_) {
        // The pause popup still going away would close behind the new pause and leave the
        // level paused with nothing on screen to resume it.
        const PausePopup* closing = UIManager::Instance().GetPopup<PausePopup>();
        if (closing && closing->GetGameObject().ActiveInHierarchy()) return;
        // Goes through the play screen's own button, so key and button share one path; resuming
        // below likewise goes through the popup.
        if (mainPopup) mainPopup->ClickPause();
        return;
    }
    if (PausePopup* popup = UIManager::Instance().GetPopup<PausePopup>()) popup->Resume();
}

int GameManager::GetReward(DifficultType type) {
    switch (type) {
    case DifficultType::Easy: return 20;
    case DifficultType::Normal: return 30;
    case DifficultType::Hard: return 50;
    }
    // Reached only by a value outside the three named difficulties.
    return 1;
}

void GameManager::AddToDownload(const AssetPath& assetPath) {
    // The slot is kept as an index, because a later push_back may move the vector's elements and
    // leave a reference dangling.
    const size_t index = percentDown.size();
    engine::Log::Info("Start Download Asset: {}", assetPath.GetName());
    percentDown.push_back(0);
    engine::Handle<GameManager> self(this);
    auto progress = [self, index](float f) {
        if (GameManager* manager = self.Get()) {
            manager->percentDown[index] = f;
            manager->UpdatePercentDown();
        }
    };
    if (!assetPath.isLocal) {
        assetPath.Download(nullptr, progress);
        return;
    }
    // A local asset has nothing to download, so its share fills over half a second through the
    // same progress callback.
    engine::Tweens().Value(0, 1, 0.5f, [progress](float f) { progress(f); }).SetTarget(GetGameObject());
}

void GameManager::AddToLoading(LoadOperation operation) {
    percentLoad.push_back(0);
    engine::StartRoutine(*this, TrackLoad(std::move(operation), percentLoad.size() - 1));
}

engine::Routine GameManager::TrackLoad(LoadOperation operation, size_t index) {
    // Polls once a frame. An operation that is already done skips the loop, so the 1 written after
    // it is what completes its slot.
    while (!operation.isDone()) {
        percentLoad[index] = operation.progress();
        UpdatePercentLoad();
        co_await engine::WaitNextFrame();
    }
    engine::Log::Info("Load Done");
    percentLoad[index] = 1;
    UpdatePercentLoad();
}

void GameManager::UpdatePercentDown() {
    Loading* popup = loading.Get();
    if (!popup || percentDown.empty()) return;
    float sum = std::accumulate(percentDown.begin(), percentDown.end(), 0.0f);
    // The average is halved to stay in the bar's first half: downloads at 1 and 0.5 give 1.5 / 4 =
    // 0.375.
    popup->UpdatePercent(sum / (2.0f * static_cast<float>(percentDown.size())));
}

void GameManager::UpdatePercentLoad() {
    Loading* popup = loading.Get();
    if (!popup || percentLoad.empty()) return;
    float sum = std::accumulate(percentLoad.begin(), percentLoad.end(), 0.0f);
    // The same average, moved to the second half: loads at 1 and 0.5 give 0.375 + 0.5 = 0.875.
    popup->UpdatePercent(sum / (2.0f * static_cast<float>(percentLoad.size())) + 0.5f);
}

} // namespace game
