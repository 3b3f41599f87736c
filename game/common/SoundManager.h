#pragma once
// Music and sound effects, and the level's clock. Two audio sources on the manager's object:
// `music` (one clip at a time, streamed; its position is MusicTime) and `speaker` (one-shot
// effects). The mute settings live in the store under "sound" and "music" (1 = muted) and
// reach the sources at once. Fades last 0.5 s on the tweening library's default clock (game
// time). Reached through Instance(); main thread only.

#include "game/common/Singleton.h"
#include "game/common/SoundTable.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SmallFunction.h"

#include <optional>

namespace game {

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr const char* SoundKey = "sound";
    static constexpr const char* MusicKey = "music";
    static constexpr float FadeSeconds = 0.5f;

    engine::AudioSource* speaker = nullptr; // effects; made on the object when not set
    engine::AudioSource* music = nullptr;   // music; made on the object when not set

    // Loaded on first use when not set.
    const game::SoundTable& GetSoundTable();
    void SetSoundTable(game::SoundTable table) { soundTable_ = std::move(table); }

    static bool IsMuteSound();
    void SetIsMuteSound(bool mute);
    static bool IsMuteMusic();
    void SetIsMuteMusic(bool mute);

    // Loads the table again and repeats the creation step.
    void Init();
    // The menu background music, looping.
    void PlayMusic();
    // While music plays, it fades out first and the new clip starts when the fade ends.
    void PlayMusic(const engine::AudioClip& clip, bool isLoop);
    void StopMusic(engine::Action complete = nullptr);
    void StopSound();
    void ForceStopMusic();
    void PauseMusic();
    void ResumeMusic();

    // Seconds into the music as the player hears it (smooth, monotonic while playing, still
    // while paused): the device output latency and the audio offset (TimingSettings) later
    // than the decoder, and negative for those first moments.
    float MusicTime() const;
    // Length of the music source's clip, seconds.
    float TotalMusicTime() const;

    void SetVolume(float volume); // of the speaker, not the music
    // A gain 0..1 over the music's volume: the menu music ducks under a song preview with it
    // (1: not ducked). Fades of the music leave it as it is.
    void SetMusicDuck(float duck);
    void PlayOneShot(const engine::AudioClip& clip);

    void Awake() override;

private:
    void CreationStep();
    void StartMusic();
    void FadeOut(engine::AudioSource& source, engine::Action complete);

    std::optional<game::SoundTable> soundTable_;
};

// One-shot effects at a volume: every effect of the game is played this way.
class SoundEx {
public:
    static void Play(const engine::AudioClip& clip, float volume);
};

} // namespace game
