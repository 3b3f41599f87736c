/*
 * Reads and writes the settings directly in the store and keeps no copy. Offsets are clamped on
 * write and again on read, while the frame cap is checked against FrameCaps on read alone. The
 * setters change just the store: Apply has to run afterwards for the frame clocks and the particle
 * world to take up a new cap, vsync or low-power choice.
 */
#include "game/common/TimingSettings.h"

#include "game/common/AccessibilitySettings.h"

#include "engine/particles/ParticleWorld.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/FrameTime.h"

#include <algorithm>

namespace game {
namespace {

int32_t Clamped(std::string_view key, int32_t limit) {
    // A missing key gives 0, and a stored 450 under AudioOffsetKey reads as 300.
    return std::clamp(engine::Store().GetInt(key, 0), -limit, limit);
}

} // namespace

int32_t TimingSettings::AudioOffsetMs() { return Clamped(AudioOffsetKey, MaxAudioOffsetMs); }
void TimingSettings::SetAudioOffsetMs(int32_t milliseconds) {
    engine::Store().SetInt(AudioOffsetKey, std::clamp(milliseconds, -MaxAudioOffsetMs, MaxAudioOffsetMs));
}

int32_t TimingSettings::VisualOffsetMs() { return Clamped(VisualOffsetKey, MaxVisualOffsetMs); }
void TimingSettings::SetVisualOffsetMs(int32_t milliseconds) {
    engine::Store().SetInt(VisualOffsetKey, std::clamp(milliseconds, -MaxVisualOffsetMs, MaxVisualOffsetMs));
}

int32_t TimingSettings::FrameCap() {
    const int32_t stored = engine::Store().GetInt(FrameCapKey, 60);
    // An unlisted value such as 45 reads as 60, while 0 is in the list and passes through.
    return std::find(FrameCaps.begin(), FrameCaps.end(), stored) != FrameCaps.end() ? stored : 60;
}
void TimingSettings::SetFrameCap(int32_t framesPerSecond) { engine::Store().SetInt(FrameCapKey, framesPerSecond); }

bool TimingSettings::LowPower() { return engine::Store().GetInt(LowPowerKey, 0) == 1; }
void TimingSettings::SetLowPower(bool on) { engine::Store().SetInt(LowPowerKey, on ? 1 : 0); }

bool TimingSettings::Vsync() { return engine::Store().GetInt(VsyncKey, 1) == 1; }
void TimingSettings::SetVsync(bool on) { engine::Store().SetInt(VsyncKey, on ? 1 : 0); }

// Low power overrides the cap without touching the stored one, which applies again once the mode
// is off.
int32_t TimingSettings::TargetFrameRate() { return LowPower() ? LowPowerFrameCap : FrameCap(); }

void TimingSettings::Apply() {
    engine::Time().SetTargetFrameRate(TargetFrameRate());
    engine::Time().SetVsync(Vsync());
    engine::Particles().SetEmissionShare((LowPower() ? LowPowerParticleShare : 1.0f) *
                                         AccessibilitySettings::ParticleShare());
}

int32_t TimingSettings::NextFrameCap(int32_t framesPerSecond) {
    auto at = std::find(FrameCaps.begin(), FrameCaps.end(), framesPerSecond);
    // The end test comes first, so at + 1 is formed just for a found entry. 60 gives 120, the last
    // entry 0 wraps to 30, and an unlisted 45 also gives 30.
    return at == FrameCaps.end() || at + 1 == FrameCaps.end() ? FrameCaps.front() : *(at + 1);
}

} // namespace game
