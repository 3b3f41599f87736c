#pragma once
// The sound device behind the audio sources. Each AudioSource owns one voice; a voice plays
// one clip at a time (its "clip playback") and any number of overlapping one-shots.
// A Streaming voice decodes its clip while it plays (music: one streaming voice sounds at a
// time, a newer one takes over); an Effects voice plays clips decoded up front.
//
// Positions are in seconds into the clip, gains 0..1. The backends run on the host's
// real-time clock. Main thread only: nothing of ours runs on the device's audio thread.

#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace engine {

enum class VoiceKind { Effects, Streaming };

// Stopped: never played, or stopped by Stop or by a new clip (position 0).
// Finished: reached the end of a clip that does not loop (position = clip length).
enum class VoiceState { Stopped, Playing, Paused, Finished };

using VoiceId = std::uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual VoiceId CreateVoice(VoiceKind kind) = 0;
    // Stops the clip playback and the one-shots of the voice.
    virtual void DestroyVoice(VoiceId voice) = 0;

    // Stops the clip playback; one-shots go on.
    virtual void SetClip(VoiceId voice, const AudioClip& clip) = 0;
    // Starts the clip from its beginning; loop is read here and kept until the next Play.
    virtual void Play(VoiceId voice, bool loop) = 0;
    // Pause, Resume and Stop act on the clip playback and on the one-shots of the voice.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Volume with mute folded in (0 when muted); applies at once, to one-shots too.
    virtual void SetGain(VoiceId voice, float gain) = 0;
    // Plays a clip once over whatever the voice plays, at gain × volumeScale.
    virtual void PlayOneShot(VoiceId voice, const AudioClip& clip, float volumeScale) = 0;

    virtual VoiceState State(VoiceId voice) const = 0;
    // The clip playback's position as the device reports it, in seconds. It may move in
    // steps (a decoder block or a device buffer at a time); MusicClock smooths it.
    virtual double Position(VoiceId voice) const = 0;
    // Seconds from the device playing a sample to the listener hearing it (its buffer); 0 for
    // a backend without a device.
    virtual double OutputLatencySeconds() const { return 0.0; }
    // True while the device will not play until the player touches the screen (a browser's
    // autoplay rule); the game waits for a tap then. Positions stand still meanwhile.
    virtual bool IsLockedUntilGesture() const { return false; }
};

} // namespace engine
