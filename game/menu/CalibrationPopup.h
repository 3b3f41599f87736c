#pragma once
// The audio calibration screen: a click track at 120 bpm; the player taps (pointer or Space) on
// the beat 16 times; each tap's error is its time minus the nearest click as heard (the click's
// frame plus the device's output latency). Taps within 150 ms of a click are kept; when the
// taps agree (at least kLeastKept of the 16 kept, and the middle half of the kept errors
// within kWidestSpreadSeconds: the spread between their 25th and 75th percentiles) their
// median is proposed as the audio offset, shown as a number and as marks on a ±150 ms scale,
// and stored (TimingSettings) on Accept; otherwise the screen says the taps were too uneven
// and offers another try. Accept and Close go back to the settings popup, which shows the
// value in force. The menu music pauses while it runs.
//
// The clicks play on the screen's own source, not on the effects speaker: a player who muted
// sounds still hears them (the screen exists to be heard), and the mute setting stays as it
// was, for every other effect too.
//
// Clock: app time (the frame clocks' unscaled time, still behind an ad, as the audio is); works
// the same on the dummy audio driver, whose latency is its buffer. Main thread only.

#include "game/common/UIPopup.h"

#include "engine/core/GameObject.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class AudioSource;
class Text;
} // namespace engine

namespace game {

class CalibrationPopup : public UIPopup {
public:
    static constexpr double kBeatSeconds = 0.5; // 120 bpm
    static constexpr double kLeadInSeconds = 1; // before the first click
    static constexpr int kTaps = 16;
    static constexpr double kOutlierSeconds = 0.150;
    static constexpr int kLeastKept = 12;
    static constexpr double kWidestSpreadSeconds = 0.040;

    engine::Text* countLabel = nullptr;      // "Tap on the beat: 3 / 16"
    engine::Text* resultLabel = nullptr;     // "+40 ms"
    engine::GameObject* beatLight = nullptr; // flashes with each click
    std::vector<engine::GameObject*> marks;  // kTaps marks on the scale, by error
    float scaleHalfWidth = 360;              // canvas units for 150 ms
    engine::GameObject* acceptButton = nullptr;
    engine::AudioSource* clickSource = nullptr; // plays the click track; never muted

    // The offset for these tap errors (seconds): the median of those within 150 ms, in whole
    // milliseconds; nullopt when fewer than kLeastKept are kept or they spread too wide.
    static std::optional<int32_t> ProposeOffsetMs(std::span<const double> errors);
    // The p-th percentile (0..1) of sorted values, between neighbours where it falls between.
    static double Percentile(std::span<const double> sorted, double p);

    std::optional<int32_t> Proposal() const { return proposal_; }
    const std::vector<double>& Errors() const { return errors_; }

    void Tap();
    void Accept();
    void Retry();

    void Show() override;
    void Hide() override;
    void Update() override;

private:
    void Begin();
    void PlayDueClicks(double now);
    void Finish();
    void ShowCount();

    double start_ = 0; // real seconds of the first click
    int clicksPlayed_ = 0;
    std::vector<double> heard_;  // real seconds each click reached the listener
    std::vector<double> errors_; // seconds, per tap
    std::optional<int32_t> proposal_;
};

} // namespace game
