#include "game/gameplay/ArrowManager.h"

#include "game/common/SoundManager.h"
#include "game/common/Utils.h"
#include "game/gameplay/ArrowEx.h"
#include "game/gameplay/ArrowModel.h"
#include "game/gameplay/ChartParser.h"
#include "game/gameplay/NoteTimeline.h"
#include "game/gameplay/SplitArrow.h"
#include "game/progress/DataManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/pool/Pool.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr const char* kTutorialChart = "Json/tutorial-easy";
// An opponent note is dropped when its lane lies closer than this to the ignore point (x).
constexpr float kThinningHalfWidth = 1.5f;
// A burst lasts 0.75 s (SplitArrow).
constexpr float kBurstSeconds = 0.75f;

} // namespace

std::optional<std::string> ArrowManager::Init(const Song::Difficult& difficult, std::string data, bool optimize) {
    isTutorial = !DataManager::Tutorial();
    if (isTutorial) {
        std::optional<std::string> tutorial = engine::Resources::LoadText(kTutorialChart);
        if (!tutorial) return std::string("no tutorial chart \"") + kTutorialChart + "\"";
        data = std::move(*tutorial);
        engine::Log::Info("{}", data);
    }
    BR_ASSERT(!curve.empty(), "the stage needs at least one thinning curve");
    currentCurve = Utils::GetRandom(curve);
    isOptimize = optimize;
    duration = difficult.duration;

    ChartParseResult parsed = ChartParser::Parse(data);
    if (!parsed.Ok()) return parsed.error;
    dataSong = std::move(*parsed.chart);
    std::vector<NoteData> notes = NoteTimeline::Build(dataSong);
    noteData.insert(noteData.end(), notes.begin(), notes.end());

    if (!DataManager::Tutorial()) {
        DataManager::SetTutorial(true);
        ReverseEnemyHit(0.5f);
    }
    Cache();
    return std::nullopt;
}

void ArrowManager::ReverseEnemyHit(float percent) { NoteTimeline::ReverseEnemyHit(noteData, percent); }

engine::Color ArrowManager::GetColor(ArrowDirection direction) const {
    return dataArrow.at(static_cast<size_t>(direction)).color;
}

// The most arrows in the air at one time. An arrow is spawned `duration` before its note (at
// once for a note that is due already), lives for `secondsAlive` from then, and with
// `playerOnly` only player notes count (bursts of struck arrows).
int ArrowManager::MostArrowsInFlight(float secondsAlive, bool playerOnly) const {
    std::vector<float> births;
    for (const NoteData& note : noteData)
        if (!playerOnly || note.mustHit) births.push_back(std::max(0.0f, note.time - (playerOnly ? 0 : duration)));
    int most = 0;
    for (size_t first = 0, last = 0; last < births.size(); ++last) {
        while (births[first] + secondsAlive < births[last]) ++first;
        most = std::max(most, static_cast<int>(last - first + 1));
    }
    return most;
}

// Takes `count` copies of a template out of the pool at the world origin and gives them back
// at once, each prepared by `prepare` on the way, so that the copies exist and have made what
// their first use would make during play.
namespace {

template <typename Component>
void WarmUp(const engine::Prefab& prefab, int count, void (Component::*prepare)()) {
    engine::Pool& pool = engine::GetPool();
    pool.Prewarm(prefab, count);
    std::vector<engine::GameObject*> copies;
    copies.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::GameObject& copy = pool.Spawn(prefab, engine::Vector3::Zero(), engine::Quaternion::Identity());
        Component* component = copy.GetComponent<Component>();
        BR_ASSERT(component, "a pooled template carries the component it is warmed for");
        (component->*prepare)();
        copies.push_back(&copy);
    }
    for (engine::GameObject* copy : copies) pool.Despawn(*copy);
}

} // namespace

// Warms the pools with as many arrows and bursts as the chart ever has at once, so that no
// copy of an object or a material is made during play.
void ArrowManager::Cache() {
    // An arrow lives for its approach and a quarter of that again for its pass.
    if (arrow) engine::GetPool().Prewarm(*arrow, std::max(4, MostArrowsInFlight(duration * 1.25f, false)));
    int bursts = std::max(1, MostArrowsInFlight(kBurstSeconds, true));
    for (const engine::PrefabRef& split : splitArrow)
        if (split) WarmUp(*split, bursts, &SplitArrow::MakeOwnMaterials);
}

void ArrowManager::Pause() {
    for (engine::TweenHandle& t : tween) t.Pause();
}

void ArrowManager::Resume() {
    for (engine::TweenHandle& t : tween) t.Play();
}

void ArrowManager::RemoveTween(engine::TweenHandle handle) {
    auto it = std::find(tween.begin(), tween.end(), handle);
    if (it != tween.end()) tween.erase(it);
}

SplitArrow& ArrowManager::InstSplitArrow(ArrowDirection direction, engine::Vector3 position) {
    bool sideways = direction == ArrowDirection::Left || direction == ArrowDirection::Right;
    const engine::PrefabRef& prefab = splitArrow[sideways ? 0 : 1];
    BR_ASSERT(prefab, "the stage needs both split-arrow templates");
    engine::GameObject& burst = engine::GetPool().Spawn(*prefab, position, ArrowEx::GetQuaternion(direction));
    SplitArrow* split = burst.GetComponent<SplitArrow>();
    BR_ASSERT(split, "a split-arrow template carries a SplitArrow");
    return *split;
}

void ArrowManager::Update() {
    if (!isStart) return;
    SoundManager& sound = SoundManager::Instance();
    const float musicTime = sound.MusicTime();
    const float horizon = musicTime + duration;
    // Every note due by this frame flies now, however many share it; each arrow starts as far
    // along as the frame is late for it, so it reaches the hero's line on its note's time.
    while (isStart && currentNote < static_cast<int32_t>(noteData.size())) {
        const float noteTime = noteData[static_cast<size_t>(currentNote)].time;
        if (!(noteTime < horizon)) return;
        const float t = horizon / sound.TotalMusicTime();
        const float v = std::clamp(currentCurve.Evaluate(t), 0.0f, 1.0f);
        CreateNotes(-4 + 8 * v, horizon - noteTime);
        ++currentNote;
    }
}

void ArrowManager::CreateNotes(float ignore, float late) {
    const NoteData& note = noteData[static_cast<size_t>(currentNote)];
    if (note.type < 0 || note.type > 3) return;
    const DataArrow& lane = dataArrow[static_cast<size_t>(note.type)];
    engine::GameObject* point = lane.pos.Get();
    BR_ASSERT(point, "every lane needs its spawn point");
    engine::Vector3 spawn = point->GetTransform().Position();
    if (!note.mustHit && isOptimize && std::fabs(spawn.x - ignore) < kThinningHalfWidth) return;

    engine::GameObject& object =
        engine::GetPool().Spawn(*arrow, spawn, engine::Quaternion::Euler(0, 0, ArrowEx::GetAngle(lane.arrowDirection)));
    ArrowModel* model = object.GetComponent<ArrowModel>();
    BR_ASSERT(model, "the arrow template carries an ArrowModel");
    model->Init(note.mustHit ? lane.color : enemyHit.color, note.mustHit ? lane.look : lane.opponentLook,
                lane.arrowDirection, note.mustHit, duration, late);
}

} // namespace game
