#pragma once
// The platform's haptic feedback: one pattern of a kind per call, no plain vibration and no
// game-controller rumble. The desktop has no haptic device (NoHaptics); tests record the
// patterns asked for. Main thread only.

#include "engine/core/Service.h"

#include <vector>

namespace engine {

enum class HapticKind { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticKind kind) = 0;
};

class NoHaptics final : public Haptics {
public:
    void Play(HapticKind) override {}
};

class RecordingHaptics final : public Haptics {
public:
    void Play(HapticKind kind) override { played_.push_back(kind); }
    const std::vector<HapticKind>& Played() const { return played_; }

private:
    std::vector<HapticKind> played_;
};

inline Haptics& GetHaptics() { return Service<Haptics>::Get(); }

} // namespace engine
