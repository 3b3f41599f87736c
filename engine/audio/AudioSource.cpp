/*
 * Binds one backend voice to a scene component and forwards playback calls to it. Volume, duck and
 * mute are kept here and reach the voice as one gain. Audio drives UpdateClock each frame, while
 * Play, Stop and SetClip restart the clock at once.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

AudioSource::AudioSource(VoiceKind kind, Audio& audio)
    : audio_(audio), kind_(kind), voice_(audio.Backend().CreateVoice(kind)) {
    audio_.Attach(*this);
}

// Detaches first, so the service no longer lists this source when its voice is destroyed.
AudioSource::~AudioSource() {
    audio_.Detach(*this);
    audio_.Backend().DestroyVoice(voice_);
}

void AudioSource::SetClip(const AudioClip& clip) {
    clip_ = clip;
    audio_.Backend().SetClip(voice_, clip_);
    clock_.Restart();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyGain();
}

void AudioSource::SetDuck(float duck) {
    duck_ = std::clamp(duck, 0.0f, 1.0f);
    ApplyGain();
}

// Volume 0.5 with duck 0.4 gives a gain of 0.2. Mute sends 0 but leaves both values stored, so
// unmuting restores 0.2.
void AudioSource::ApplyGain() { audio_.Backend().SetGain(voice_, mute_ ? 0.0f : volume_ * duck_); }

void AudioSource::SetLoop(bool loop) { loop_ = loop; }

void AudioSource::Play() {
    if (clip_.IsEmpty()) {
        Log::Warning("audio: Play on a source without a clip");
        return;
    }
    // Copied so that a later SetLoop cannot change what the clock is told about the playback
    // already running.
    playLoops_ = loop_;
    audio_.Backend().Play(voice_, playLoops_);
    clock_.Restart();
}

void AudioSource::Pause() { audio_.Backend().Pause(voice_); }

void AudioSource::Resume() { audio_.Backend().Resume(voice_); }

void AudioSource::Stop() {
    audio_.Backend().Stop(voice_);
    clock_.Restart();
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (clip.IsEmpty()) {
        Log::Warning("audio: PlayOneShot without a clip");
        return;
    }
    // A negative scale becomes 0; there is no upper limit here, so 1.5 is passed on as it is.
    audio_.Backend().PlayOneShot(voice_, clip, std::max(volumeScale, 0.0f));
}

VoiceState AudioSource::State() const { return audio_.Backend().State(voice_); }

bool AudioSource::IsPlaying() const { return State() == VoiceState::Playing; }

bool AudioSource::IsPaused() const { return State() == VoiceState::Paused; }

double AudioSource::RawTime() const { return audio_.Backend().Position(voice_); }

double AudioSource::OutputLatencySeconds() const { return audio_.Backend().OutputLatencySeconds(); }

void AudioSource::UpdateClock(const Clock& realTime) {
    clock_.Update(realTime, MusicClock::Reading{State(), RawTime(), clip_.Length(), playLoops_});
}

} // namespace engine
