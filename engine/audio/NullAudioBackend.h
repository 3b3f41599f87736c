#pragma once
// The backend of tests and headless runs: no device, no sound. A clip playback's position
// advances exactly with the host's real-time clock while it plays and stands still while
// paused or stopped; a clip that does not loop finishes at its length, a looping one wraps.
// One-shots are recorded, in the order played, and end after their clip's length.
//
// Positions are worked out from realTime.Now() when asked, so they change only when the
// host advances that clock (once per frame). Main thread only.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/PlaybackTimeline.h"
#include "engine/time/Clock.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    struct OneShot {
        AudioClip clip;
        VoiceId voice;
        float volume;    // what was heard: the voice's gain (0 when muted) × the volume scale
        Nanos startedAt; // real-time clock
    };

    explicit NullAudioBackend(const Clock& realTime);

    VoiceId CreateVoice(VoiceKind kind) override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, const AudioClip& clip) override;
    void Play(VoiceId voice, bool loop) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void PlayOneShot(VoiceId voice, const AudioClip& clip, float volumeScale) override;
    VoiceState State(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    bool IsLockedUntilGesture() const override { return lockedUntilGesture_; }

    // For tests.
    // A browser's locked audio: IsLockedUntilGesture answers `locked` from now on.
    void SetLockedUntilGesture(bool locked) { lockedUntilGesture_ = locked; }
    const std::vector<OneShot>& OneShots() const { return oneShots_; }
    bool IsOneShotPlaying(std::size_t index) const;
    float Gain(VoiceId voice) const;

private:
    struct Voice {
        AudioClip clip;
        float gain = 1.0f;
        PlaybackTimeline timeline;
    };

    Voice& Find(VoiceId voice);
    const Voice& Find(VoiceId voice) const;
    template <typename Action>
    void ForOneShotsOf(VoiceId voice, Action action);

    const Clock& realTime_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    std::vector<OneShot> oneShots_;
    std::vector<PlaybackTimeline> oneShotTimelines_; // one per entry of oneShots_
    bool lockedUntilGesture_ = false;
};

} // namespace engine
