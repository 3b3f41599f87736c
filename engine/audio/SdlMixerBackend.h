#pragma once
// The desktop's audio device through SDL_mixer. Streaming voices play their clip as
// SDL_mixer music (decoded while it plays; one at a time, a newer one takes over);
// Effects voices and every one-shot play decoded clips on mixer channels. Decoded clips
// are kept until no clip refers to them any more.
//
// Positions: music reports SDL_mixer's position, which moves a decoder block or a device
// buffer at a time (MusicClock smooths it); decoded clips report their time since Play on
// the host's real-time clock, which SDL_mixer does not report. Pause freezes music exactly.
//
// Open tries the default device; when none opens (no sound card) it falls back to SDL's
// "dummy" driver, so the game runs in silence, and logs it. Main thread only: SDL_mixer
// mixes on its own thread, where none of our code runs (no callbacks are installed).
// One backend at a time (SDL_mixer's state is global).

#include "engine/audio/AudioBackend.h"
#include "engine/time/Clock.h"

#include <memory>
#include <string>

namespace engine {

class SdlMixerBackend final : public AudioBackend {
public:
    struct Settings {
        int frequency = 44100;
        // Samples per device buffer. Under the dummy and disk drivers buffers under 1024
        // samples make music positions run fast (their sleeps are rounded to whole ms).
        int bufferSamples = 1024;
        int mixChannels = 16; // decoded clips and one-shots that can sound at once
    };

    // Null, with the reason logged, when not even the dummy driver opens.
    static std::unique_ptr<SdlMixerBackend> Open(const Clock& realTime, const Settings& settings);
    static std::unique_ptr<SdlMixerBackend> Open(const Clock& realTime) { return Open(realTime, Settings{}); }
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    const std::string& Driver() const; // SDL's audio driver: "pulseaudio", "alsa", "dummy", ...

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
    double OutputLatencySeconds() const override;
    bool IsLockedUntilGesture() const override;

private:
    struct Device; // SDL_mixer state; defined beside the SDL calls
    struct Voice;

    SdlMixerBackend(const Clock& realTime, std::unique_ptr<Device> device);

    const Clock& realTime_;
    std::unique_ptr<Device> device_;
};

} // namespace engine
