#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/BrowserAudio.h"

#include "engine/audio/PlaybackTimeline.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

bool backendOpen = false; // SDL_mixer's state is global: one backend at a time

// Without a sound card, ALSA writes its own error lines to stderr, eight of them, before SDL
// gives up on the device; the reason reaches SDL_GetError too, and with it the one warning
// of ours. The attempt to open the real device runs with stderr sent to /dev/null.
class SilencedStderr {
public:
    SilencedStderr() : saved_(::dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~SilencedStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    SilencedStderr(const SilencedStderr&) = delete;
    SilencedStderr& operator=(const SilencedStderr&) = delete;

private:
    int saved_;
};

// Maps gain 0..1 to 0..MIX_MAX_VOLUME (128), so 0.5 gives 64. The clamp matters below zero too:
// SDL_mixer takes a negative volume as a query and would leave the old volume in place.
int MixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The stream points into the clip's bytes and copies nothing. The reference held here ends on
// return, so the bytes must be kept alive elsewhere for as long as SDL reads from the stream.
SDL_RWops* ReadFrom(const AudioClip& clip) {
    const auto bytes = clip.EncodedBytes();
    return SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
}

// Starts SDL's audio subsystem (the driver SDL_AUDIODRIVER names, or the best one) and the
// mixer on its default device. On failure nothing is left open.
bool OpenMixer(const SdlMixerBackend::Settings& settings, std::string& failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudioDevice(settings.frequency, AUDIO_S16SYS, 2, settings.bufferSamples, nullptr, 0) != 0) {
        failure = Mix_GetError();
        // Balances the SDL_InitSubSystem above; SDL counts these calls, so a host that started
        // audio itself keeps it running.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool OpenRealMixer(const SdlMixerBackend::Settings& settings, std::string& failure) {
    SilencedStderr quiet;
    return OpenMixer(settings, failure);
}

// The fallback: the dummy driver consumes samples at the device's rate without a sound card.
bool OpenDummyMixer(const SdlMixerBackend::Settings& settings, std::string& failure) {
    // Override priority makes the hint win over an SDL_AUDIODRIVER environment variable, which may
    // name the very driver that failed.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // Someone else (the host) may keep the subsystem up on the failing driver: switch it.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0 && SDL_AudioInit("dummy") != 0) {
        failure = SDL_GetError();
        return false;
    }
    return OpenMixer(settings, failure);
}

} // namespace

struct SdlMixerBackend::Voice {
    VoiceKind kind = VoiceKind::Effects;
    AudioClip clip;
    float gain = 1.0f;
    // What the voice was last asked to do: Stopped, Playing or Paused. Playing turns into
    // Finished when SDL_mixer is done with the clip.
    VoiceState requested = VoiceState::Stopped;
    Mix_Music* music = nullptr; // Streaming voices: the clip, streamed from its bytes
    int channel = -1;           // Effects voices: the channel of the clip playback
    PlaybackTimeline timeline;  // the position SDL_mixer does not report
};

struct SdlMixerBackend::Device {
    double outputLatency = 0.0; // seconds of one device buffer
    struct Channel {
        VoiceId owner = 0; // the voice that last started a sound on it
        float volumeScale = 1.0f;
        bool clipPlayback = false; // the owner's clip, not a one-shot
    };
    struct CachedChunk {
        std::shared_ptr<const AudioClip::Bytes> bytes; // keeps the key alive
        Mix_Chunk* chunk;
    };

    std::string driver;
    bool dummyForced = false;
    std::unordered_map<VoiceId, Voice> voices;
    VoiceId nextVoice = 1;
    VoiceId musicOwner = 0; // the voice whose clip SDL_mixer's music is
    std::vector<Channel> channels;
    // Keyed by the address of the encoded bytes, so clips that share bytes share one decoded
    // chunk. If an entry did not hold its bytes, a new clip could be allocated at the same address
    // and get the wrong sound.
    std::unordered_map<const AudioClip::Bytes*, CachedChunk> chunks;

    Voice& Find(VoiceId id) {
        const auto found = voices.find(id);
        BR_ASSERT(found != voices.end(), "voice was never created or is destroyed");
        return found->second;
    }
    const Voice& Find(VoiceId id) const {
        const auto found = voices.find(id);
        BR_ASSERT(found != voices.end(), "voice was never created or is destroyed");
        return found->second;
    }

    template <typename Action>
    void ForChannelsOf(VoiceId id, Action action) {
        for (int ch = 0; ch < static_cast<int>(channels.size()); ++ch) {
            // A paused channel still counts as playing for SDL_mixer, so Resume and Stop reach
            // paused sounds as well.
            if (channels[ch].owner == id && Mix_Playing(ch) != 0) {
                action(ch, channels[ch]);
            }
        }
    }

    // v.channel can be out of date: when the clip ends, its channel is free for others. If the
    // clip ran on channel 3 and a one-shot of the same voice now uses channel 3, the owner still
    // matches and only clipPlayback tells them apart.
    bool OwnsClipChannel(VoiceId id, const Voice& v) const {
        return v.channel >= 0 && channels[v.channel].owner == id && channels[v.channel].clipPlayback;
    }

    VoiceState StateOf(VoiceId id, const Voice& v) const {
        if (v.requested == VoiceState::Stopped) {
            return VoiceState::Stopped;
        }
        if (v.kind == VoiceKind::Streaming) {
            if (musicOwner != id) {
                return VoiceState::Stopped; // another streaming voice took the music over
            }
            return Mix_PlayingMusic() != 0 ? v.requested : VoiceState::Finished;
        }
        return OwnsClipChannel(id, v) && Mix_Playing(v.channel) != 0 ? v.requested : VoiceState::Finished;
    }

    // Halts the clip playback of a voice, not its one-shots.
    void HaltClip(VoiceId id, Voice& v) {
        // Without the owner check, stopping a voice that has lost the music would silence the
        // voice that took it over.
        if (v.kind == VoiceKind::Streaming && musicOwner == id) {
            Mix_HaltMusic();
        }
        if (v.kind == VoiceKind::Effects && OwnsClipChannel(id, v)) {
            Mix_HaltChannel(v.channel);
        }
        v.requested = VoiceState::Stopped;
        v.channel = -1;
        v.timeline.Stop();
    }

    bool IsSounding(const Mix_Chunk* chunk) const {
        for (int ch = 0; ch < static_cast<int>(channels.size()); ++ch) {
            if (Mix_Playing(ch) != 0 && Mix_GetChunk(ch) == chunk) {
                return true;
            }
        }
        return false;
    }

    // Decoded clips that no clip refers to any more and that are not sounding.
    void ForgetUnusedChunks() {
        std::erase_if(chunks, [this](const auto& entry) {
            const CachedChunk& cached = entry.second;
            // The cache itself holds one reference, so a count of 1 means nobody else has the
            // bytes. A sounding chunk is kept because Mix_FreeChunk would cut the sound off.
            if (cached.bytes.use_count() > 1 || IsSounding(cached.chunk)) {
                return false;
            }
            Mix_FreeChunk(cached.chunk);
            return true;
        });
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        const auto bytes = clip.EncodedBytes();
        if (const auto found = chunks.find(bytes.get()); found != chunks.end()) {
            return found->second.chunk;
        }
        // Unused chunks are dropped only here, when a clip has to be decoded, so they stay in
        // memory until the next cache miss.
        ForgetUnusedChunks();
        // The 1 hands the stream to SDL_mixer, which closes it whether or not decoding succeeds. A
        // failure is not cached, so the next play tries to decode again.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(ReadFrom(clip), 1);
        if (chunk == nullptr) {
            Log::Error("audio: cannot decode {}: {}", clip.Name(), Mix_GetError());
            return nullptr;
        }
        chunks.emplace(bytes.get(), CachedChunk{bytes, chunk});
        return chunk;
    }

    // Plays a decoded clip on a free channel at gain × volumeScale; the channel, or -1.
    int StartChannel(VoiceId owner, const AudioClip& clip, float gain, float volumeScale, bool clipPlayback,
                     bool loop) {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (chunk == nullptr) {
            return -1;
        }
        for (int ch = 0; ch < static_cast<int>(channels.size()); ++ch) {
            if (Mix_Playing(ch) != 0) {
                continue;
            }
            // The volume is set before the sound starts, so no buffer is mixed louder.
            Mix_Volume(ch, MixVolume(gain * volumeScale));
            if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
                Log::Error("audio: cannot play {}: {}", clip.Name(), Mix_GetError());
                return -1;
            }
            channels[ch] = Channel{owner, volumeScale, clipPlayback};
            return ch;
        }
        Log::Warning("audio: all {} channels are busy, {} is not played", channels.size(), clip.Name());
        return -1;
    }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(const Clock& realTime, const Settings& settings) {
    BR_ASSERT(!backendOpen, "one SdlMixerBackend at a time: SDL_mixer's state is global");
    BR_ASSERT(settings.bufferSamples >= 1024,
              "buffers under 1024 samples make music positions run fast on the dummy and disk drivers");
    auto device = std::make_unique<Device>();
    std::string failure;
    if (!OpenRealMixer(settings, failure)) {
        Log::Warning("audio: no audio device ({}), using the dummy driver", failure);
        device->dummyForced = true;
        if (!OpenDummyMixer(settings, failure)) {
            Log::Error("audio: cannot open the dummy driver either ({})", failure);
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            return nullptr;
        }
    }
    device->driver = SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "";
    device->channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(settings.mixChannels)));
    int frequency = 0;
    Mix_QuerySpec(&frequency, nullptr, nullptr);
    Log::Info("audio: {} driver, {} Hz, {} samples per buffer", device->driver, frequency, settings.bufferSamples);
    // SDL reports no driver latency of its own; a buffer is what a sample waits at the most.
    device->outputLatency = frequency > 0 ? static_cast<double>(settings.bufferSamples) / frequency : 0.0;
    backendOpen = true;
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(realTime, std::move(device)));
}

SdlMixerBackend::SdlMixerBackend(const Clock& realTime, std::unique_ptr<Device> device)
    : realTime_(realTime), device_(std::move(device)) {}

// In the browser the audio context's own latency comes on top of SDL's buffer, as a sound
// card's does on the desktop (where SDL does not report it).
double SdlMixerBackend::OutputLatencySeconds() const {
    return device_->outputLatency + BrowserAudio::OutputLatencySeconds();
}

bool SdlMixerBackend::IsLockedUntilGesture() const { return BrowserAudio::IsLockedUntilGesture(); }

SdlMixerBackend::~SdlMixerBackend() {
    // Everything is halted first, then music and chunks are freed while the mixer is still open,
    // and only then are the mixer and the subsystem closed. backendOpen is cleared last, when a
    // new backend may open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [id, voice] : device_->voices) {
        if (voice.music != nullptr) {
            Mix_FreeMusic(voice.music);
        }
    }
    for (auto& [key, cached] : device_->chunks) {
        Mix_FreeChunk(cached.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (device_->dummyForced) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    backendOpen = false;
}

const std::string& SdlMixerBackend::Driver() const { return device_->driver; }

VoiceId SdlMixerBackend::CreateVoice(VoiceKind kind) {
    // Ids count up from 1 and are not reused, which leaves 0 to mean no owner in musicOwner and
    // Channel.
    const VoiceId id = device_->nextVoice++;
    Voice voice;
    voice.kind = kind;
    device_->voices.emplace(id, std::move(voice));
    return id;
}

void SdlMixerBackend::DestroyVoice(VoiceId voice) {
    // Stops the clip and the one-shots while the voice can still be found; the music is freed and
    // the ownership records are cleared before the voice is erased.
    Stop(voice);
    Voice& v = device_->Find(voice);
    if (v.music != nullptr) {
        Mix_FreeMusic(v.music);
    }
    if (device_->musicOwner == voice) {
        device_->musicOwner = 0;
    }
    for (Device::Channel& channel : device_->channels) {
        if (channel.owner == voice) {
            channel = Device::Channel{};
        }
    }
    device_->voices.erase(voice);
}

void SdlMixerBackend::SetClip(VoiceId voice, const AudioClip& clip) {
    Voice& v = device_->Find(voice);
    device_->HaltClip(voice, v);
    if (v.music != nullptr) {
        Mix_FreeMusic(v.music); // before its bytes may go
        v.music = nullptr;
    }
    v.clip = clip;
    if (v.kind == VoiceKind::Streaming && !clip.IsEmpty()) {
        v.music = Mix_LoadMUS_RW(ReadFrom(clip), 1);
        if (v.music == nullptr) {
            Log::Error("audio: cannot stream {}: {}", clip.Name(), Mix_GetError());
        }
    }
}

void SdlMixerBackend::Play(VoiceId voice, bool loop) {
    Voice& v = device_->Find(voice);
    device_->HaltClip(voice, v);
    if (v.clip.IsEmpty()) {
        return;
    }
    if (v.kind == VoiceKind::Streaming) {
        if (v.music == nullptr) {
            return; // the clip could not be loaded; logged then
        }
        Mix_VolumeMusic(MixVolume(v.gain));
        if (Mix_PlayMusic(v.music, loop ? -1 : 0) != 0) {
            Log::Error("audio: cannot play {}: {}", v.clip.Name(), Mix_GetError());
            return;
        }
        device_->musicOwner = voice;
    } else {
        v.channel = device_->StartChannel(voice, v.clip, v.gain, 1.0f, true, loop);
        if (v.channel < 0) {
            return;
        }
    }
    v.requested = VoiceState::Playing;
    v.timeline.Start(realTime_.Now(), SecondsToNanos(v.clip.Length()), loop);
}

void SdlMixerBackend::Pause(VoiceId voice) {
    Voice& v = device_->Find(voice);
    // StateOf reports Playing only to the owner of the music, so a voice that lost it cannot pause
    // another voice's music.
    if (device_->StateOf(voice, v) == VoiceState::Playing) {
        if (v.kind == VoiceKind::Streaming) {
            Mix_PauseMusic();
        }
        v.requested = VoiceState::Paused;
        v.timeline.Pause(realTime_.Now());
    }
    // Outside the condition, so one-shots are paused even when the voice has no clip playing. For
    // an Effects voice this call also pauses the clip's own channel.
    device_->ForChannelsOf(voice, [](int ch, Device::Channel&) { Mix_Pause(ch); });
}

void SdlMixerBackend::Resume(VoiceId voice) {
    Voice& v = device_->Find(voice);
    if (device_->StateOf(voice, v) == VoiceState::Paused) {
        if (v.kind == VoiceKind::Streaming) {
            Mix_ResumeMusic();
        }
        v.requested = VoiceState::Playing;
        v.timeline.Resume(realTime_.Now());
    }
    device_->ForChannelsOf(voice, [](int ch, Device::Channel&) { Mix_Resume(ch); });
}

void SdlMixerBackend::Stop(VoiceId voice) {
    device_->HaltClip(voice, device_->Find(voice));
    // HaltClip has dealt with the clip, so what is left to halt here is the voice's one-shots.
    device_->ForChannelsOf(voice, [](int ch, Device::Channel&) { Mix_HaltChannel(ch); });
}

void SdlMixerBackend::SetGain(VoiceId voice, float gain) {
    Voice& v = device_->Find(voice);
    v.gain = gain;
    if (v.kind == VoiceKind::Streaming && device_->musicOwner == voice) {
        Mix_VolumeMusic(MixVolume(gain));
    }
    device_->ForChannelsOf(
        voice, [gain](int ch, Device::Channel& channel) { Mix_Volume(ch, MixVolume(gain * channel.volumeScale)); });
}

void SdlMixerBackend::PlayOneShot(VoiceId voice, const AudioClip& clip, float volumeScale) {
    if (!clip.IsEmpty()) {
        // The voice's requested state, channel and timeline are left alone, so a one-shot does not
        // alter what State or Position report for the clip.
        device_->StartChannel(voice, clip, device_->Find(voice).gain, volumeScale, false, false);
    }
}

VoiceState SdlMixerBackend::State(VoiceId voice) const { return device_->StateOf(voice, device_->Find(voice)); }

double SdlMixerBackend::Position(VoiceId voice) const {
    const Voice& v = device_->Find(voice);
    switch (device_->StateOf(voice, v)) {
    case VoiceState::Stopped: return 0.0;
    case VoiceState::Finished: return v.clip.Length();
    case VoiceState::Playing:
    case VoiceState::Paused: break;
    }
    if (v.kind == VoiceKind::Streaming) {
        const double position = Mix_GetMusicPosition(v.music);
        if (position >= 0.0) {
            return std::min(position, v.clip.Length());
        }
    }
    return v.timeline.Position(realTime_.Now());
}

} // namespace engine
