#pragma once
// The lessons of the first-run level: short hints on the level screen, one step at a time,
// timed on the music clock (SoundManager.MusicTime, seconds) from the level's note timeline.
// Steer until the first arrow appears; strike your coloured arrows when the first player
// arrow appears; keep clear of the dark spiked ones when the first opponent arrow appears;
// both together when, after that, the first arrow appears that arrives within TogetherSeconds
// of an arrow of the other kind. An arrow appears one flight time before its note. A level that is no tutorial never
// calls Begin and shows nothing. Main thread only.

#include "game/gameplay/NoteData.h"

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string_view>
#include <vector>

namespace game {

class TutorialHints : public engine::Component {
public:
    // The lessons' keys in the string table.
    static constexpr std::string_view Steer = "tutorial.steer";
    static constexpr std::string_view Strike = "tutorial.strike";
    static constexpr std::string_view Avoid = "tutorial.avoid";
    static constexpr std::string_view Both = "tutorial.both";
    static constexpr float HintSeconds = 3;     // a hint shows this long, or until the next one
    static constexpr float TogetherSeconds = 1; // a player and an opponent note this close come together

    struct Step {
        float from = 0;        // music seconds
        float until = 0;       // music seconds, excluded
        std::string_view text; // the lesson's key
        friend bool operator==(const Step&, const Step&) = default;
    };

    engine::Text* label = nullptr; // set by the scene; its object is active only while a hint shows

    // The steps for a timeline whose arrows fly `flight` seconds; a lesson whose arrows never
    // come (no player or no opponent notes) is left out.
    static std::vector<Step> Plan(const std::vector<NoteData>& notes, float flight);
    // Called when the level has read the tutorial's chart.
    void Begin(const std::vector<NoteData>& notes, float flight);
    const Step* Current() const { return current_; }

    void Awake() override;
    void Update() override;

private:
    void Show(const Step* step);

    std::vector<Step> steps_;
    const Step* current_ = nullptr;
};

} // namespace game
