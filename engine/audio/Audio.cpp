/*
 * Keeps the list of live audio sources, refreshes their clocks once a frame and pauses or resumes
 * them as a group. Sources enter and leave the list through Attach and Detach, and the list does
 * not own them.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"

#include <algorithm>

namespace engine {

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    BR_ASSERT(backend_ != nullptr, "the audio service needs a backend");
}

Audio::~Audio() { BR_ASSERT(sources_.empty(), "audio sources must be destroyed before the audio service"); }

void Audio::Update(const Clock& realTime) {
    for (AudioSource* source : sources_) {
        source->UpdateClock(realTime);
    }
    // Runs after the loop so that the recorded time replaces what the backend's reading gave the
    // clock this frame.
    AudioSource* music = replayedMusicTime_ ? MusicSource() : nullptr;
    if (music && music->IsPlaying()) music->clock_.Hold(*replayedMusicTime_);
}

// Sources are stored in the order they attached, so the backward walk finds the newest match
// first.
AudioSource* Audio::MusicSource() const {
    for (auto it = sources_.rbegin(); it != sources_.rend(); ++it)
        if ((*it)->Kind() == VoiceKind::Streaming && ((*it)->IsPlaying() || (*it)->IsPaused())) return *it;
    return nullptr;
}

double Audio::MusicTime() const {
    const AudioSource* music = MusicSource();
    return music ? music->Time() : 0.0;
}

void Audio::Attach(AudioSource& source) { sources_.push_back(&source); }

// Leaving both lists keeps a source destroyed during a suspension from being resumed afterwards.
void Audio::Detach(AudioSource& source) {
    std::erase(sources_, &source);
    std::erase(pausedBySuspension_, &source);
}

void Audio::SetSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (suspended) {
        for (AudioSource* source : sources_)
            if (source->IsPlaying()) {
                // Sources already paused are not recorded, so they stay paused when the suspension
                // ends.
                source->Pause();
                pausedBySuspension_.push_back(source);
            }
        return;
    }
    for (AudioSource* source : pausedBySuspension_) source->Resume();
    pausedBySuspension_.clear();
}

} // namespace engine
