/*
 * A backend without a device: a playback's state and position are worked out from the real-time
 * clock whenever they are asked for, so nothing needs a call per frame. Each voice has one
 * timeline for its clip. One-shots of all voices go into two parallel vectors, where they stay
 * after they end, so their indices remain valid.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/core/Assert.h"

namespace engine {

NullAudioBackend::NullAudioBackend(const Clock& realTime) : realTime_(realTime) {}

VoiceId NullAudioBackend::CreateVoice(VoiceKind) {
    // Ids count up instead of reusing those of destroyed voices, whose one-shot entries still
    // carry the old id.
    const VoiceId id = nextVoice_++;
    voices_.emplace(id, Voice{});
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    // Must come before the erase: Stop looks the voice up, and its one-shots would otherwise play
    // on without it.
    Stop(voice);
    voices_.erase(voice);
}

NullAudioBackend::Voice& NullAudioBackend::Find(VoiceId voice) {
    const auto found = voices_.find(voice);
    BR_ASSERT(found != voices_.end(), "voice was never created or is destroyed");
    return found->second;
}

const NullAudioBackend::Voice& NullAudioBackend::Find(VoiceId voice) const {
    const auto found = voices_.find(voice);
    BR_ASSERT(found != voices_.end(), "voice was never created or is destroyed");
    return found->second;
}

// Entry i of oneShots_ belongs to entry i of oneShotTimelines_. The action also reaches one-shots
// that have already ended.
template <typename Action>
void NullAudioBackend::ForOneShotsOf(VoiceId voice, Action action) {
    for (std::size_t i = 0; i < oneShots_.size(); ++i) {
        if (oneShots_[i].voice == voice) {
            action(oneShotTimelines_[i]);
        }
    }
}

void NullAudioBackend::SetClip(VoiceId voice, const AudioClip& clip) {
    Voice& v = Find(voice);
    v.timeline.Stop();
    v.clip = clip;
}

void NullAudioBackend::Play(VoiceId voice, bool loop) {
    Voice& v = Find(voice);
    // Without a clip the timeline stays stopped, as it was created or as SetClip left it.
    if (!v.clip.IsEmpty()) {
        v.timeline.Start(realTime_.Now(), SecondsToNanos(v.clip.Length()), loop);
    }
}

void NullAudioBackend::Pause(VoiceId voice) {
    // One clock reading for the clip and its one-shots, so they all halt at the same instant.
    const Nanos now = realTime_.Now();
    Find(voice).timeline.Pause(now);
    ForOneShotsOf(voice, [now](PlaybackTimeline& t) { t.Pause(now); });
}

void NullAudioBackend::Resume(VoiceId voice) {
    const Nanos now = realTime_.Now();
    Find(voice).timeline.Resume(now);
    ForOneShotsOf(voice, [now](PlaybackTimeline& t) { t.Resume(now); });
}

void NullAudioBackend::Stop(VoiceId voice) {
    Find(voice).timeline.Stop();
    ForOneShotsOf(voice, [](PlaybackTimeline& t) { t.Stop(); });
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) { Find(voice).gain = gain; }

void NullAudioBackend::PlayOneShot(VoiceId voice, const AudioClip& clip, float volumeScale) {
    if (clip.IsEmpty()) {
        return;
    }
    const Nanos now = realTime_.Now();
    // Stores the gain at the start: voice gain 0.5 and scale 0.5 give 0.25, and a later SetGain
    // leaves this entry as it is.
    oneShots_.push_back(OneShot{clip, voice, Find(voice).gain * volumeScale, now});
    // Added together with the entry above to keep the two vectors aligned.
    oneShotTimelines_.emplace_back().Start(now, SecondsToNanos(clip.Length()), false);
}

VoiceState NullAudioBackend::State(VoiceId voice) const { return Find(voice).timeline.State(realTime_.Now()); }

double NullAudioBackend::Position(VoiceId voice) const { return Find(voice).timeline.Position(realTime_.Now()); }

// The index counts the one-shots of all voices together in starting order; a call with an empty
// clip takes no index.
bool NullAudioBackend::IsOneShotPlaying(std::size_t index) const {
    BR_ASSERT(index < oneShots_.size(), "no such one-shot");
    return oneShotTimelines_[index].State(realTime_.Now()) == VoiceState::Playing;
}

float NullAudioBackend::Gain(VoiceId voice) const { return Find(voice).gain; }

} // namespace engine
