/*
 * Owns two audio sources and routes music starts through StartMusic, which sets the delay that
 * MusicTime depends on. A new clip either starts at once or waits in the callback of a fade-out
 * when music is already playing. CreationStep must have run before the playback and mute methods,
 * because they use the sources without a null check.
 */
#include "game/common/SoundManager.h"

#include "game/common/TimingSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"

namespace game {

void SoundManager::Awake() { CreationStep(); }

// Safe to repeat: sources are made only when unset, while mute, volume and loop are applied again.
// Awake and Init both rely on this.
void SoundManager::CreationStep() {
    if (!speaker) speaker = &GetGameObject().AddComponent<engine::AudioSource>(engine::VoiceKind::Effects);
    if (!music) music = &GetGameObject().AddComponent<engine::AudioSource>(engine::VoiceKind::Streaming);
    speaker->SetMute(IsMuteSound());
    music->SetMute(IsMuteMusic());
    music->SetVolume(1);
    music->SetLoop(true);
}

// The reference is to the table kept in this object, so a later Init or SetSoundTable changes what
// it reads.
const SoundTable& SoundManager::GetSoundTable() {
    if (!soundTable_) soundTable_ = SoundTable::Load();
    return *soundTable_;
}

// With nothing stored the default 0 means audible; only exactly 1 counts as muted.
bool SoundManager::IsMuteSound() { return engine::Store().GetInt(SoundKey, 0) == 1; }

void SoundManager::SetIsMuteSound(bool mute) {
    speaker->SetMute(mute);
    engine::Store().SetInt(SoundKey, mute ? 1 : 0);
}

bool SoundManager::IsMuteMusic() { return engine::Store().GetInt(MusicKey, 0) == 1; }

void SoundManager::SetIsMuteMusic(bool mute) {
    music->SetMute(mute);
    engine::Store().SetInt(MusicKey, mute ? 1 : 0);
}

void SoundManager::Init() {
    soundTable_ = SoundTable::Load();
    CreationStep();
}

void SoundManager::PlayMusic() { PlayMusic(GetSoundTable().bg, true); }

void SoundManager::PlayMusic(const engine::AudioClip& clip, bool isLoop) {
    if (music->IsPlaying()) {
        engine::Handle<SoundManager> self(this);
        // The callback runs after the fade, when the caller's clip reference may be gone, so it
        // keeps its own copy of the clip and a handle to the manager.
        StopMusic([self, clip, isLoop] {
            if (SoundManager* manager = self.Get()) {
                manager->music->SetClip(clip);
                manager->music->SetLoop(isLoop);
                manager->StartMusic();
            }
        });
        return;
    }
    music->SetClip(clip);
    music->SetLoop(isLoop);
    engine::Log::Info("play music: {}", clip.Name());
    StartMusic();
}

void SoundManager::FadeOut(engine::AudioSource& source, engine::Action complete) {
    // Remembered because the fade drives the source's own volume to 0; without putting it back,
    // the next clip would play silently.
    const float volume = source.Volume();
    engine::Handle<engine::AudioSource> target(source);
    engine::Tweens()
        .Fade(source, 0, FadeSeconds) // ends with the source, which is an engine object
        .OnComplete([target, volume, complete = std::move(complete)] {
            if (engine::AudioSource* s = target.Get()) {
                // Stopping comes before the volume is restored, otherwise the old clip would be
                // heard at full volume again for a moment.
                s->Stop();
                s->SetVolume(volume);
            }
            if (complete) complete();
        });
}

void SoundManager::StopMusic(engine::Action complete) { FadeOut(*music, std::move(complete)); }
void SoundManager::StopSound() { FadeOut(*speaker, nullptr); }
void SoundManager::ForceStopMusic() { music->Stop(); }
void SoundManager::PauseMusic() { music->Pause(); }
void SoundManager::ResumeMusic() { music->Resume(); }

void SoundManager::StartMusic() {
    // The level's clock is what the player hears: the device's buffer and the player's own
    // offset later than the decoder.
    music->SetDelay(music->OutputLatencySeconds() + TimingSettings::AudioOffsetMs() / 1000.0);
    music->Play();
}

float SoundManager::MusicTime() const { return static_cast<float>(music->Time()); }
float SoundManager::TotalMusicTime() const { return static_cast<float>(music->Length()); }

void SoundManager::SetVolume(float volume) { speaker->SetVolume(volume); }
void SoundManager::PlayOneShot(const engine::AudioClip& clip) { speaker->PlayOneShot(clip); }

void SoundEx::Play(const engine::AudioClip& clip, float volume) {
    SoundManager& manager = SoundManager::Instance();
    // The volume belongs to the shared speaker and stays set after this effect, so it is set
    // before every one.
    manager.SetVolume(volume);
    manager.PlayOneShot(clip);
}

void SoundManager::SetMusicDuck(float duck) {
    if (music) music->SetDuck(duck);
}

} // namespace game
