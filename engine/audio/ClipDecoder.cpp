#include "engine/audio/ClipDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <string>

namespace engine {

namespace {

// Opens a mixer on the dummy driver for as long as it lives, unless one is open already.
// SDL_AUDIODRIVER is overridden only while the driver starts; the driver that was running
// (if any) is restarted on the way out.
class DecodingMixer {
public:
    DecodingMixer() {
        if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
            return;  // a backend's mixer is open: decode with it
        }
        owned_ = true;
        subsystemWasUp_ = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        if (subsystemWasUp_ && SDL_GetCurrentAudioDriver() != nullptr) {
            previousDriver_ = SDL_GetCurrentAudioDriver();
        }
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const int started = subsystemWasUp_ ? SDL_AudioInit("dummy") : SDL_InitSubSystem(SDL_INIT_AUDIO);
        // A small buffer: closing waits for the dummy driver's thread to finish its buffer.
        if (started != 0 || Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 128) != 0) {
            error_ = Mix_GetError();
            return;
        }
        opened_ = true;
    }

    ~DecodingMixer() {
        if (!owned_) {
            return;
        }
        if (opened_) {
            Mix_CloseAudio();
        }
        if (subsystemWasUp_) {
            SDL_AudioInit(previousDriver_.empty() ? nullptr : previousDriver_.c_str());
        } else {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }

    DecodingMixer(const DecodingMixer&) = delete;
    DecodingMixer& operator=(const DecodingMixer&) = delete;

    bool Ready() const { return !owned_ || opened_; }
    const std::string& Error() const { return error_; }

private:
    bool owned_ = false;
    bool opened_ = false;
    bool subsystemWasUp_ = false;
    std::string previousDriver_;
    std::string error_;
};

} // namespace

ClipDecoder::Measured ClipDecoder::MeasureLength(std::span<const std::byte> bytes) {
    if (bytes.empty()) {
        return {0.0, "no data"};
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return {0.0, "larger than 2 GiB"};
    }
    DecodingMixer mixer;
    if (!mixer.Ready()) {
        return {0.0, "no mixer to decode with (" + mixer.Error() + ")"};
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* music = Mix_LoadMUS_RW(stream, 1);
    if (music == nullptr) {
        return {0.0, Mix_GetError()};
    }
    const double length = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    if (!(length > 0.0)) {
        return {0.0, "the decoder does not know its length"};
    }
    return {length, {}};
}

} // namespace engine
