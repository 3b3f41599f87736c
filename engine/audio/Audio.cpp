/*
 * Holds plain pointers to the live sources, which attach in their constructor and detach in their
 * destructor, and hands each frame's clock on to them.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"

#include <algorithm>

namespace engine {

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    BR_ASSERT(backend_ != nullptr, "the audio service needs a backend");
}

// A source's destructor still calls Detach and the backend, so it cannot run after this one.
Audio::~Audio() { BR_ASSERT(sources_.empty(), "audio sources must be destroyed before the audio service"); }

void Audio::Update(const Clock& realTime) {
    for (AudioSource* source : sources_) {
        source->UpdateClock(realTime);
    }
}

void Audio::Attach(AudioSource& source) { sources_.push_back(&source); }

void Audio::Detach(AudioSource& source) { std::erase(sources_, &source); }

} // namespace engine
