#pragma once
// The lucky wheel popup. One spin is free every two hours (the next free moment is stored as
// DataManager::WheelTime, local wall-clock time); any number of further spins can be had by
// watching a rewarded ad to the end. A spin picks a segment with equal chances, turns the
// wheel 2 to 5 whole turns plus the segment's angle over 2 to 4 seconds with an easing drawn
// from `ease`, ticks as segments pass the pointer, and pays the segment's diamonds with
// flying icons when it stops. A free spin's payout and the next free moment are one commit; a
// spin for an ad keeps its prize as pending diamonds before the wheel turns (so a game that
// ends meanwhile pays it at the next start) and moves them to the balance in one commit when
// it stops. Closing the popup requests an interstitial ad.
//
// Clocks: the spin is a tween on game time; the free label compares the wall clock with
// nextTime and is rewritten only when the shown second changes. Main thread only.

#include "game/common/DateTime.h"
#include "game/common/UIPopup.h"
#include "game/progress/DataManager.h"

#include "engine/tween/Ease.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
class AudioClip;
} // namespace engine

namespace game {

class LuckyPopup : public UIPopup {
public:
    static constexpr int64_t kFreeSpinIntervalSeconds = DataManager::WheelWaitSeconds;
    static constexpr float kMinSpinSeconds = 2.0f;
    static constexpr float kMaxSpinSeconds = 4.0f;
    static constexpr int kMinTurns = 2;
    static constexpr int kMaxTurns = 5;

    struct Data {
        int32_t coin = 0;   // diamonds paid when the spin ends on this segment
        float angle = 0.0f; // wheel rotation about z (degrees) that puts the segment at the pointer
    };

    std::vector<Data> data;                  // the segments, in order around the wheel
    engine::GameObject* wheel = nullptr;     // turned about its z axis
    bool canPlay = true;                     // false while a spin runs
    std::vector<engine::Ease> ease;          // each spin draws one
    engine::Text* freeLabel = nullptr;       // "Free" or the time left, "h:m:s"
    DateTime nextTime;                       // when the next free spin is allowed
    engine::GameObject* flyingPos = nullptr; // where paid diamonds start their flight

    // Whether the stored free spin is due now (the menu's badge asks).
    static bool IsFreeSpinDue();
    // The countdown text for `secondsLeft` >= 0: hours, minutes and seconds without leading
    // zeros ("1:5:9").
    static std::string CountdownText(int64_t secondsLeft);

    void Play();
    void PlayWithAds();
    // Spaces the segment angles evenly from `start`: segment i at start + i * 360 / count.
    void CalculatorTime(float start);
    void Hide() override;

    void Start() override;
    void Update() override;

private:
    enum class SpinKind { Free, ForAd };

    const Data& PickSegment() const;
    void SpinForAd();
    void Spin(const Data& segment, SpinKind kind);
    void PayOut(int32_t coin, SpinKind kind);
    void TurnTo(float angle);
    void UpdateFreeLabel();

    float angle_ = 0.0f;  // the wheel's unwrapped angle, degrees
    int ticksPassed_ = 0; // segment borders passed since the spin began
    float spinStart_ = 0.0f;
    std::optional<int64_t> shownSecondsLeft_; // what freeLabel shows; nullopt: "Free" or unset
    uint32_t shownRevision_ = 0;              // the language (Strings::Revision) it is shown in
};

} // namespace game
