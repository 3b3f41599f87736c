/*
 * Plays a song's excerpt on one audio source, with Update as the clock: Play picks a clip and
 * starts it silent, Update works out the volume from the elapsed time, and StopAtOnce or the end
 * of the last play leads to Finish. Stop only marks the fade-out, which Update then carries out.
 * Volumes go through Apply, which sets the preview and the menu music's duck together so they
 * cannot drift apart. Awake must have made the source before Play has an effect.
 */
#include "game/catalogue/SongPreview.h"

#include "game/common/SoundManager.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mp3Frames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/FrameTime.h"

#include <algorithm>

namespace game {

void SongPreview::Awake() { source_ = &GetGameObject().AddComponent<engine::AudioSource>(engine::VoiceKind::Effects); }

void SongPreview::Play(SongRef song) {
    if (!song || !source_) return;
    // A song that is fading out fails this test and starts over from the beginning.
    if (song == song_ && IsSounding() && !stopping_) return;
    source_->Stop();
    song_ = std::move(song);
    // Reads as silent until a clip is in hand, so the early returns below leave IsSounding false
    // although song_ is set.
    finished_ = true;
    if (!song_->preview) {
        engine::Log::Debug("catalogue: \"{}\" has no preview", song_->nameSong);
        Apply(0);
        return;
    }
    // An empty clip is remembered for its song too, so choosing that song again does not repeat a
    // failed load.
    if (clipSong_ != song_) {
        clip_ = LoadClip(*song_);
        clipSong_ = song_;
    }
    if (clip_.IsEmpty()) {
        Apply(0);
        return;
    }
    length_ = std::min(song_->preview->seconds, static_cast<float>(clip_.Length()));
    elapsed_ = 0;
    playsLeft_ = Plays - 1;
    stopping_ = false;
    finished_ = false;
    source_->SetClip(clip_);
    source_->SetLoop(false);
    source_->SetMute(SoundManager::IsMuteMusic()); // a preview is music: the music setting mutes it
    // The volume goes to 0 before the source starts, so the clip does not begin at the previous
    // level.
    Apply(0);
    source_->Play();
}

void SongPreview::Stop() {
    // A repeated Stop must not reset the fade's timer, or the sound would last longer.
    if (!IsSounding() || stopping_) return;
    stopping_ = true;
    stopFrom_ = level_;
    stopElapsed_ = 0;
}

void SongPreview::StopAtOnce() {
    if (source_) source_->Stop();
    Finish();
}

void SongPreview::Finish() {
    finished_ = true;
    stopping_ = false;
    Apply(0);
}

engine::AudioClip SongPreview::LoadClip(const Song& song) {
    if (song.music.IsDownloaded()) {
        engine::AudioClip cut = CutFromMusic(song);
        if (!cut.IsEmpty()) {
            fromMusic_ = true;
            return cut;
        }
    }
    fromMusic_ = false;
    std::optional<std::filesystem::path> file = engine::Resources::Locate(song.preview->clip);
    if (!file) {
        engine::Log::Warning("catalogue: \"{}\" has no preview clip at \"{}\"", song.nameSong, song.preview->clip);
        return {};
    }
    engine::AudioClip::Loaded loaded = engine::AudioClip::LoadFile(*file);
    if (!loaded.Ok())
        engine::Log::Warning("catalogue: the preview clip of \"{}\" does not load: {}", song.nameSong, loaded.error);
    return loaded.clip;
}

engine::AudioClip SongPreview::CutFromMusic(const Song& song) {
    const std::string entry = song.music.isLocal ? std::string() : song.music.remotePath + ".mp3";
    const std::vector<uint8_t> music = song.music.LoadObject<std::vector<uint8_t>>(entry);
    if (music.empty()) return {};
    std::string error;
    std::optional<engine::Mp3Frames> frames = engine::Mp3Frames::Scan(std::as_bytes(std::span(music)), error);
    if (!frames) {
        engine::Log::Warning("catalogue: the music of \"{}\" gives no preview ({}); its clip plays", song.nameSong,
                             error);
        return {};
    }
    const engine::Mp3Frames::Excerpt excerpt = frames->Cut(song.preview->start, song.preview->seconds);
    if (excerpt.bytes.empty()) return {};
    engine::AudioClip::Loaded loaded = engine::AudioClip::LoadMemory(song.nameJson + " preview", excerpt.bytes);
    if (!loaded.Ok())
        engine::Log::Warning("catalogue: the preview cut from \"{}\" does not load: {}", song.nameSong, loaded.error);
    return loaded.clip;
}

void SongPreview::Update() {
    if (!IsSounding()) return;
    const float dt = engine::Time().UnscaledDeltaTime();
    elapsed_ += dt;
    if (elapsed_ >= length_) {
        if (playsLeft_ <= 0 || stopping_) {
            StopAtOnce();
            return;
        }
        --playsLeft_;
        elapsed_ = 0;
        source_->Play();
    }
    // The nearer end of the play sets the fade: 0.25 s from either end gives 0.25 / 0.5 = 0.5. A
    // stretch under 1 s never reaches 1; one of 0.6 s peaks at 0.3 / 0.5 = 0.6.
    float level = std::clamp(std::min(elapsed_, length_ - elapsed_) / FadeSeconds, 0.0f, 1.0f);
    if (stopping_) {
        stopElapsed_ += dt;
        if (stopElapsed_ >= FadeSeconds) {
            StopAtOnce();
            return;
        }
        // The lower fade wins, so a stop close to the end of a play never raises the volume.
        level = std::min(level, stopFrom_ * (1 - stopElapsed_ / FadeSeconds));
    }
    Apply(level);
}

void SongPreview::Apply(float level) {
    level_ = level;
    if (source_) source_->SetVolume(level);
    // At level 1 the music's gain is 1 - 0.7 = 0.3, at 0.5 it is 0.65, at 0 it is 1.
    if (SoundManager::HasInstance()) SoundManager::Instance().SetMusicDuck(1 - (1 - DuckedMusic) * level);
}

void SongPreview::OnDisable() { StopAtOnce(); }

void SongPreview::OnDestroy() { Apply(0); }

void SongPreview::OnApplicationPause(bool paused) {
    if (paused) StopAtOnce();
}

} // namespace game
