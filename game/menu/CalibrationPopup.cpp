/*
 * Measures how late the player taps to a steady click and turns that into an audio offset. Begin
 * resets a run; Update then plays the clicks and passes presses to Tap, which stores each tap's
 * distance in seconds from the nearest click. The last tap calls Finish, which draws the marks and
 * asks ProposeOffsetMs for a value. Nothing is saved until Accept, and Retry starts over.
 */
#include "game/menu/CalibrationPopup.h"

#include "game/common/SoundManager.h"
#include "game/common/Strings.h"
#include "game/common/TimingSettings.h"
#include "game/common/UIManager.h"
#include "game/menu/SettingPopup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Clicks and taps are both timed on this one clock, so their differences are meaningful.
double Now() { return engine::Time().RealtimeSinceStartup(); }

} // namespace

// Interpolates between neighbours and needs ascending input. For 10, 20, 30, 40 and p 0.25 the
// place is 0.75, which gives 10 + 10 * 0.75 = 17.5.
double CalibrationPopup::Percentile(std::span<const double> sorted, double p) {
    if (sorted.empty()) return 0;
    const double at = std::clamp(p, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<size_t>(std::floor(at));
    // At p 1 `below` is already the last index, so `above` is held there too.
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

// Drops stray taps, then gives up if too few remain or the middle half of them spreads too wide;
// otherwise the answer is the median, which a single odd tap hardly moves.
std::optional<int32_t> CalibrationPopup::ProposeOffsetMs(std::span<const double> errors) {
    std::vector<double> kept;
    for (double error : errors)
        if (std::abs(error) <= kOutlierSeconds) kept.push_back(error);
    if (static_cast<int>(kept.size()) < kLeastKept) return std::nullopt;
    std::sort(kept.begin(), kept.end());
    // A hair over the limit, for spreads that come out a rounding above a whole 40 ms.
    constexpr double kRounding = 1e-9;
    if (Percentile(kept, 0.75) - Percentile(kept, 0.25) > kWidestSpreadSeconds + kRounding) return std::nullopt;
    // Seconds to whole milliseconds: a median of 0.0834 gives 83. A positive value means the taps
    // came after the click.
    return static_cast<int32_t>(std::lround(Percentile(kept, 0.5) * 1000));
}

void CalibrationPopup::Show() {
    UIPopup::Show();
    SoundManager::Instance().PauseMusic();
    Begin();
}

void CalibrationPopup::Hide() {
    // Balances the PauseMusic of Show; Accept leaves through here as well.
    SoundManager::Instance().ResumeMusic();
    UIPopup::Hide();
    // Opened from the settings: back there, showing the offset in force.
    UIManager::Instance().ShowPopup<SettingPopup>();
}

// Clears everything the previous run left, including its proposal, so Accept can't store an old
// value during a new run.
void CalibrationPopup::Begin() {
    start_ = Now() + kLeadInSeconds;
    clicksPlayed_ = 0;
    heard_.clear();
    errors_.clear();
    proposal_.reset();
    for (engine::GameObject* mark : marks) mark->SetActive(false);
    if (acceptButton) acceptButton->SetActive(false);
    if (resultLabel) resultLabel->SetText("");
    ShowCount();
}

void CalibrationPopup::Retry() { Begin(); }

void CalibrationPopup::Accept() {
    if (!proposal_) return;
    TimingSettings::SetAudioOffsetMs(*proposal_);
    engine::Log::Info("settings: audio offset {} ms", TimingSettings::AudioOffsetMs());
    Hide();
}

void CalibrationPopup::Update() {
    const double now = Now();
    // Once kTaps errors are in, clicks stop, the light goes out and presses no longer count, until
    // Begin empties the list.
    const bool collecting = static_cast<int>(errors_.size()) < kTaps;
    if (collecting) PlayDueClicks(now);
    if (beatLight) beatLight->SetActive(collecting && !heard_.empty() && now - heard_.back() < 0.12);
    const engine::Input& input = engine::GetInput();
    if (collecting && (input.PointerWentDown() || input.KeyWentDown(engine::Key::Space))) Tap();
}

void CalibrationPopup::PlayDueClicks(double now) {
    // Counted from the start and not from the previous click, so a click played a frame late
    // doesn't push back the ones after it.
    const double due = start_ + clicksPlayed_ * kBeatSeconds;
    if (now < due) return;
    BR_ASSERT(clickSource != nullptr, "the calibration screen needs its click source");
    clickSource->PlayOneShot(SoundManager::Instance().GetSoundTable().click);
    // Stores when the click is heard, not when it is issued: the output latency is added so that
    // it doesn't count as the player's lateness.
    heard_.push_back(now + clickSource->OutputLatencySeconds());
    ++clicksPlayed_;
}

void CalibrationPopup::Tap() {
    // Before the first click there is nothing to measure against, so such taps are dropped.
    if (heard_.empty() || static_cast<int>(errors_.size()) >= kTaps) return;
    const double now = Now();
    // The nearest click, the one to come included (a tap may be a little early).
    const double next = heard_.back() + kBeatSeconds;
    // With a beat of 0.5 s and the last click at 10.0, a tap at 10.45 is first 0.45 late; the next
    // click at 10.5 is nearer, so the error becomes -0.05.
    double error = now - heard_.back();
    if (std::abs(now - next) < std::abs(error)) error = now - next;
    errors_.push_back(error);
    ShowCount();
    // The guard at the top stops further taps, so Finish runs once per run.
    if (static_cast<int>(errors_.size()) == kTaps) Finish();
}

void CalibrationPopup::Finish() {
    proposal_ = ProposeOffsetMs(errors_);
    // Stops at the shorter list, so a scene with fewer marks than taps is fine.
    for (size_t i = 0; i < errors_.size() && i < marks.size(); ++i) {
        // An error of half kOutlierSeconds puts the mark halfway to the edge of the scale; larger
        // ones than the limit are pinned to the edge.
        const double share = std::clamp(errors_[i] / kOutlierSeconds, -1.0, 1.0);
        if (auto* rect = marks[i]->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({static_cast<float>(share) * scaleHalfWidth, rect->AnchoredPosition().y});
        marks[i]->SetActive(true);
    }
    if (resultLabel)
        resultLabel->SetText(proposal_ ? Strings::Format("settings.milliseconds", *proposal_)
                                       : std::string(Strings::Get("calibration.tapsTooUneven")));
    // Without a proposal the button stays hidden, which leaves Retry as the way to a new
    // measurement.
    if (acceptButton) acceptButton->SetActive(proposal_.has_value());
}

void CalibrationPopup::ShowCount() {
    if (countLabel) countLabel->SetText(Strings::Format("calibration.count", errors_.size(), kTaps));
}

} // namespace game
