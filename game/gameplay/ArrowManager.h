#pragma once
// The note timeline of a level and its scheduler. Init reads the chart once into `noteData`
// (ascending by time); from Play on, every frame spawns an arrow for each note whose time is
// earlier than the music clock plus the flight time, started as far along its flight as the
// frame is late for it, so that it reaches the hero's line (z = 0) when the music reaches the
// note, whatever the frame rate. A note is never skipped for being late.
// On Easy, opponent notes near a moving "ignore" point (drawn from a thinning curve over the
// song) are dropped. Arrows and their bursts come from the pool; the running flight tweens are
// listed so the level can pause and resume every arrow in the air.
//
// One per level scene (reached through Instance()); its lanes, templates and curves are set by
// the scene. Main thread only; the music clock is SoundManager::MusicTime.

#include "game/catalogue/Song.h"
#include "game/common/Singleton.h"
#include "game/gameplay/ArrowDirection.h"
#include "game/gameplay/ChartItems.h"
#include "game/gameplay/DataArrow.h"
#include "game/gameplay/NoteData.h"

#include "engine/core/AnimationCurve.h"
#include "engine/core/Prefab.h"
#include "engine/tween/TweenHandle.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace game {

class SplitArrow;

class ArrowManager : public Singleton<ArrowManager> {
public:
    // Timeline, set by the scene unless said otherwise.
    std::array<DataArrow, 4> dataArrow;        // the lanes, indexed by note type
    DataArrow enemyHit;                        // colour of every opponent arrow (their looks are the lanes')
    RootJsonItem dataSong;                     // the parsed chart (Init)
    std::vector<NoteData> noteData;            // the timeline (Init)
    float duration = 0;                        // seconds an arrow flies to the hero (Init)
    int32_t currentNote = 0;                   // next note to schedule
    std::vector<engine::AnimationCurve> curve; // thinning curves, at least one
    engine::AnimationCurve currentCurve;       // the one drawn for this level (Init)
    bool isOptimize = false;                   // thinning of opponent notes (Init)
    bool isTutorial = false;                   // Init read the first-run tutorial chart instead of the song's

    // Flight, set by the scene.
    engine::PrefabRef arrow;                     // template of every ArrowModel
    std::array<engine::PrefabRef, 2> splitArrow; // bursts: [0] Left/Right, [1] Down/Up
    bool isStart = false;
    std::vector<engine::TweenHandle> tween; // flight tweens of the arrows in the air

    // Builds the timeline from the chart text; the error (what and where) when the chart is
    // invalid, after which the level must not start. Once per level.
    std::optional<std::string> Init(const Song::Difficult& difficult, std::string data, bool isOptimize);
    void ReverseEnemyHit(float percent);
    engine::Color GetColor(ArrowDirection direction) const;

    void Play() { isStart = true; }
    void Stop() { isStart = false; }
    void Pause();
    void Resume();
    void AddToTween(engine::TweenHandle handle) { tween.push_back(handle); }
    void RemoveTween(engine::TweenHandle handle);
    SplitArrow& InstSplitArrow(ArrowDirection direction, engine::Vector3 position);

    void Update() override;

private:
    // `late`: seconds the note's flight began before this frame.
    void CreateNotes(float ignore, float late);
    void Cache();
    int MostArrowsInFlight(float secondsInFlight, bool playerOnly) const;
};

} // namespace game
