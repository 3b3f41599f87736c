#include "engine/audio/ClipDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Opens a mixer on the dummy driver for as long as it lives, unless one is open already.
// SDL_AUDIODRIVER is overridden only while the driver starts; the driver that was running
// (if any) is restarted on the way out.
class DecodingMixer {
public:
    // `buffer`: sample frames per device buffer.
    explicit DecodingMixer(const char* driver = "dummy", int rate = 22050, int buffer = 128) {
        if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
            return; // a backend's mixer is open: decode with it
        }
        owned_ = true;
        subsystemWasUp_ = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        if (subsystemWasUp_ && SDL_GetCurrentAudioDriver() != nullptr) {
            previousDriver_ = SDL_GetCurrentAudioDriver();
        }
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        const int started = subsystemWasUp_ ? SDL_AudioInit(driver) : SDL_InitSubSystem(SDL_INIT_AUDIO);
        // The disk driver warns at its highest level that it writes a file (here /dev/null) on
        // every open: known and wanted, so it is kept out of the log while the mixer opens.
        const SDL_LogPriority audioLog = SDL_LogGetPriority(SDL_LOG_CATEGORY_AUDIO);
        SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
        // A small buffer: closing waits for the dummy driver's thread to finish its buffer.
        const bool mixing = started == 0 && Mix_OpenAudio(rate, AUDIO_S16SYS, 2, buffer) == 0;
        SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, audioLog);
        if (!mixing) {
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
    bool Owned() const { return owned_; }
    const std::string& Error() const { return error_; }

private:
    bool owned_ = false;
    bool opened_ = false;
    bool subsystemWasUp_ = false;
    std::string previousDriver_;
    std::string error_;
};

} // namespace

namespace {

// What the mixer plays from the first buffer that holds music on, as floats of one or two
// channels. Filled on the audio thread, read once the music has stopped.
struct Capture {
    std::vector<float> samples;
    int channels = 1;
    bool started = false;
};

void Collect(void* into, Uint8* stream, int length) {
    auto& capture = *static_cast<Capture*>(into);
    // Music starts between two buffers (Mix_PlayMusic holds the mixer's lock), so the first
    // buffer that mixed music begins with the music's first sample. The device may have
    // mixed any number of silent buffers before that.
    capture.started = capture.started || Mix_PlayingMusic() != 0;
    if (!capture.started) {
        return;
    }
    std::vector<float>& samples = capture.samples;
    const int frames = length / static_cast<int>(2 * sizeof(Sint16));
    for (int frame = 0; frame < frames; ++frame) {
        Sint16 left, right;
        SDL_memcpy(&left, stream + frame * 4, sizeof left);
        SDL_memcpy(&right, stream + frame * 4 + 2, sizeof right);
        if (capture.channels == 2) {
            samples.push_back(static_cast<float>(left) / 32768.0f);
            samples.push_back(static_cast<float>(right) / 32768.0f);
        } else {
            samples.push_back((static_cast<float>(left) + static_cast<float>(right)) / 65536.0f);
        }
    }
}

// Longest a decode may take (milliseconds of wall time): a stuck audio thread ends it.
constexpr Uint32 kDecodeTimeoutMs = 60000;

} // namespace

ClipDecoder::Decoded ClipDecoder::DecodeMono(std::span<const std::byte> bytes) { return Decode(bytes, 1); }

ClipDecoder::Decoded ClipDecoder::DecodeStereo(std::span<const std::byte> bytes) { return Decode(bytes, 2); }

ClipDecoder::Decoded ClipDecoder::Decode(std::span<const std::byte> bytes, int channels) {
    if (bytes.empty()) {
        return {{}, 0, channels, "no data"};
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return {{}, 0, channels, "larger than 2 GiB"};
    }
    // The clip is played as the game plays music (Mix_PlayMusic), on SDL's disk driver with
    // no delay between buffers and no file written, so it runs as fast as it decodes.
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    constexpr int kRate = 44100;
    DecodingMixer mixer("disk", kRate, 4096);
    if (!mixer.Owned()) {
        return {{}, 0, channels, "a mixer is open; decoding needs the mixer to itself"};
    }
    if (!mixer.Ready()) {
        return {{}, 0, channels, "no mixer to decode with (" + mixer.Error() + ")"};
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* music = Mix_LoadMUS_RW(stream, 1);
    if (music == nullptr) {
        return {{}, 0, channels, Mix_GetError()};
    }
    Decoded decoded;
    decoded.sampleRate = kRate;
    decoded.channels = channels;
    Capture capture;
    capture.channels = channels;
    Mix_SetPostMix(Collect, &capture);
    const bool playing = Mix_PlayMusic(music, 0) == 0;
    const Uint32 start = SDL_GetTicks();
    while (playing && Mix_PlayingMusic() && SDL_GetTicks() - start < kDecodeTimeoutMs) {
        SDL_Delay(1);
    }
    if (!playing) {
        decoded.error = Mix_GetError();
    } else if (Mix_PlayingMusic()) {
        decoded.error = "decoding took longer than a minute";
    }
    Mix_HaltMusic();
    Mix_SetPostMix(nullptr, nullptr); // takes the mixer's lock: no callback runs after it
    decoded.samples = std::move(capture.samples);
    // The device keeps mixing silence until the loop above sees the end: cut it off.
    const double length = Mix_MusicDuration(music);
    const auto samples = static_cast<std::size_t>(std::llround(length * kRate)) * static_cast<std::size_t>(channels);
    if (length > 0.0 && samples < decoded.samples.size()) {
        decoded.samples.resize(samples);
    }
    Mix_FreeMusic(music);
    return decoded;
}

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
