#pragma once
// An audio source, a component of a scene object: plays one clip at a time (with volume
// 0..1, mute, loop, pause) and any number of overlapping one-shots at its current volume.
// The game's music source is created with VoiceKind::Streaming (its clip is decoded while
// it plays; one streaming source sounds at a time), the effects source with
// VoiceKind::Effects: object.AddComponent<AudioSource>(VoiceKind::Streaming). Its volume is
// what a fade tween drives (Fadeable).
//
// Time() is the source's MusicClock: seconds into the clip, smooth and monotonic while
// playing, updated once per frame by Audio::Update (on the host's real-time clock) and
// reset at once by Play, Stop and a new clip. Volume and mute reach the device at once,
// for one-shots already playing too. Main thread only.

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicClock.h"
#include "engine/core/Component.h"
#include "engine/core/Service.h"
#include "engine/time/Clock.h"
#include "engine/tween/Fadeable.h"

namespace engine {

class AudioSource : public Component, public Fadeable {
public:
    explicit AudioSource(VoiceKind kind = VoiceKind::Effects, Audio& audio = Service<Audio>::Get());
    ~AudioSource() override;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const AudioClip& Clip() const { return clip_; }
    // Stops the clip that was playing (one-shots go on); Time() goes to 0.
    void SetClip(const AudioClip& clip);

    float Volume() const { return volume_; }
    void SetVolume(float volume); // clamped to 0..1
    // A second gain 0..1 multiplied into the volume: the menu music ducks under a song preview
    // with it, while fades drive the volume, so neither undoes the other.
    float Duck() const { return duck_; }
    void SetDuck(float duck); // clamped to 0..1
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop); // taken by the next Play

    // From the start of the clip (also when it was paused or playing). Without a clip it
    // logs a warning and does nothing.
    void Play();
    // Pause, Resume and Stop act on the clip and on the one-shots of this source.
    void Pause();
    void Resume();
    void Stop();
    // Plays a clip once at Volume() × volumeScale, over whatever else this source plays.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

    bool IsPlaying() const; // the clip, not the one-shots; false while paused
    bool IsPaused() const;
    double Time() const { return clock_.Time(); } // seconds, smoothed, as heard (after the delay)
    // How much later than the device plays it the listener hears the clip (MusicClock).
    void SetDelay(double seconds) { clock_.SetDelay(seconds); }
    double OutputLatencySeconds() const;             // of the device this source plays on
    double RawTime() const;                          // seconds, as the backend reports it now
    double Length() const { return clip_.Length(); } // seconds
    VoiceKind Kind() const { return kind_; }

    float FadeValue() const override { return volume_; }
    void SetFadeValue(float value) override { SetVolume(value); }

private:
    friend class Audio;
    void UpdateClock(const Clock& realTime);
    void ApplyGain();
    VoiceState State() const;

    Audio& audio_;
    VoiceKind kind_;
    VoiceId voice_;
    AudioClip clip_;
    float volume_ = 1.0f;
    float duck_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool playLoops_ = false; // the loop flag the current playback started with
    MusicClock clock_;
};

} // namespace engine
