#pragma once
// The audio service: the backend the host chose (SdlMixerBackend on the desktop,
// NullAudioBackend in tests and headless runs) and the live audio sources. The host creates
// it, installs it with ServiceScope<Audio>, and calls Update once per frame right after it
// advanced the clocks and before any component runs, so every source's clock (its Time())
// holds one value through the frame. Sources must be destroyed before the service.
//
// Main thread only. The SDL_mixer device mixes on its own thread, but none of our code runs
// there: finished sounds are noticed by asking the backend, not by callbacks.

#include "engine/audio/AudioBackend.h"
#include "engine/time/Clock.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class AudioSource;

class Audio {
public:
    explicit Audio(std::unique_ptr<AudioBackend> backend);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    AudioBackend& Backend() { return *backend_; }

    // While suspended (a full-screen ad covers the app) every source that was playing is
    // paused; leaving the suspension resumes exactly those that still exist.
    void SetSuspended(bool suspended);

    // Once per frame, with the host's real-time clock.
    void Update(const Clock& realTime);

    // The music source: the streaming source that plays or is paused (the last made of them,
    // should there be several); null without one.
    AudioSource* MusicSource() const;
    // Its Time() in seconds; 0 without one. What a recording of a run keeps of each frame.
    double MusicTime() const;
    // Replays a recorded run: at the next Update the music source's clock is set to `seconds`
    // (what the recording read in that frame) while it plays; nullopt follows the backend.
    void ReplayMusicTime(std::optional<double> seconds) { replayedMusicTime_ = seconds; }

private:
    friend class AudioSource;
    void Attach(AudioSource& source);
    void Detach(AudioSource& source);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::optional<double> replayedMusicTime_;
    std::vector<AudioSource*> pausedBySuspension_;
    bool suspended_ = false;
};

} // namespace engine
