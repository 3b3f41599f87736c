#include "game/gameplay/TutorialHints.h"

#include "game/common/SoundManager.h"
#include "game/common/Strings.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

// Notes off the four lanes never fly.
bool OnLane(const NoteData& note) { return note.type >= 0 && note.type <= 3; }

// Music time at which the first arrow among the notes from `begin` that is the player's
// (`player`) or the opponent's appears; kNever when none does.
float FirstSpawn(const std::vector<NoteData>& notes, size_t begin, float flight, bool player) {
    for (size_t i = begin; i < notes.size(); ++i)
        if (OnLane(notes[i]) && notes[i].mustHit == player) return std::max(0.0f, notes[i].time - flight);
    return kNever;
}

// Music time at which the first arrow among the notes from `begin` appears that arrives
// within `together` seconds of an arrow of the other kind; kNever when none does.
float FirstTogether(const std::vector<NoteData>& notes, size_t begin, float flight, float together) {
    for (size_t i = begin; i < notes.size(); ++i) {
        if (!OnLane(notes[i])) continue;
        for (const NoteData& other : notes)
            if (OnLane(other) && other.mustHit != notes[i].mustHit && std::abs(other.time - notes[i].time) <= together)
                return std::max(0.0f, notes[i].time - flight);
    }
    return kNever;
}

// The first note whose arrow appears after `spawn`.
size_t FirstAfter(const std::vector<NoteData>& notes, float spawn, float flight) {
    size_t i = 0;
    while (i < notes.size() && notes[i].time - flight <= spawn) ++i;
    return i;
}

} // namespace

std::vector<TutorialHints::Step> TutorialHints::Plan(const std::vector<NoteData>& notes, float flight) {
    const float strike = FirstSpawn(notes, 0, flight, true);
    const float avoid = FirstSpawn(notes, 0, flight, false);
    const float both =
        avoid < kNever ? FirstTogether(notes, FirstAfter(notes, avoid, flight), flight, TogetherSeconds) : kNever;
    // Steering is taught until the first arrow shows (a hint's time when none ever does).
    std::vector<Step> steps{
        {0, std::max(std::min(strike, avoid) < kNever ? std::min(strike, avoid) : 0.0f, HintSeconds), Steer}};
    if (strike < kNever) steps.push_back({strike, strike + HintSeconds, Strike});
    if (avoid < kNever) steps.push_back({avoid, avoid + HintSeconds, Avoid});
    if (both < kNever) steps.push_back({both, both + HintSeconds, Both});
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.from < b.from; });
    // A hint gives way to the next one.
    for (size_t i = 0; i + 1 < steps.size(); ++i) steps[i].until = std::min(steps[i].until, steps[i + 1].from);
    std::erase_if(steps, [](const Step& step) { return !(step.from < step.until); });
    return steps;
}

void TutorialHints::Begin(const std::vector<NoteData>& notes, float flight) {
    Show(nullptr); // the shown step points into the plan it replaces
    steps_ = Plan(notes, flight);
}

void TutorialHints::Awake() { Show(nullptr); }

void TutorialHints::Update() {
    if (steps_.empty()) return;
    const float now = SoundManager::Instance().MusicTime();
    const Step* step = nullptr;
    for (const Step& candidate : steps_)
        if (candidate.from <= now && now < candidate.until) step = &candidate;
    if (step != current_) Show(step);
}

void TutorialHints::Show(const Step* step) {
    current_ = step;
    if (!label) return;
    if (step) label->SetText(Strings::Get(step->text)); // only when the step changes: no text is built per frame
    label->GetGameObject().SetActive(step != nullptr);
}

} // namespace game
