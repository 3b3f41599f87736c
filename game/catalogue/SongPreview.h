#pragma once
// The preview the song menu plays of the song chosen on it (SongMenu): the stretch of the
// song's music its data names (Song::preview, the first chorus), faded in and out over
// FadeSeconds and played Plays times in a row, then silence. The menu music goes on under it,
// ducked to DuckedMusic while the preview is heard (it follows the preview's fades). A song
// whose music is on the device (built in, or downloaded) is heard from its own music, cut
// there without decoding the rest (engine::Mp3Frames); any other, or one whose music does not
// cut, from its shipped clip of the same stretch. A song without a preview stays silent.
//
// Stop fades it out; leaving the song menu, starting a level and a full-screen ad (an app
// pause) stop it, the last two at once; the menu music is back at full volume whenever no
// preview sounds, also when the menu is torn down. Runs on real time (menus go on while game
// time stands still), once per frame in Update. Main thread only.

#include "game/catalogue/Song.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace game {

class SongPreview : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.5f;
    static constexpr int Plays = 2;
    static constexpr float DuckedMusic = 0.3f; // the menu music's gain under a preview at full volume

    // From the start of the song's stretch; the song already playing goes on as it is.
    void Play(SongRef song);
    // Fades out over FadeSeconds (from where the fade-in got to).
    void Stop();
    // Silent at once, the music back up.
    void StopAtOnce();

    // The song being heard (fading out included); null when silent.
    const Song* Playing() const { return IsSounding() ? song_.get() : nullptr; }
    bool IsSounding() const { return song_ != nullptr && !finished_; }
    // 0..1: how loud the preview is now (its fades).
    float Level() const { return level_; }
    // Where the clip heard came from: its song's own music, else the shipped clip.
    bool FromSongMusic() const { return fromMusic_; }
    const engine::AudioClip& Clip() const { return clip_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    // The stretch from the song's own music, or its shipped clip; empty when neither loads.
    engine::AudioClip LoadClip(const Song& song);
    engine::AudioClip CutFromMusic(const Song& song);
    void Apply(float level);
    void Finish();

    engine::AudioSource* source_ = nullptr;
    SongRef song_;
    engine::AudioClip clip_;
    bool fromMusic_ = false;
    SongRef clipSong_;  // the song clip_ was loaded for
    float length_ = 0;  // seconds of one play
    float elapsed_ = 0; // seconds into the current play
    int playsLeft_ = 0;
    bool stopping_ = false;
    float stopFrom_ = 0; // the level the fade-out started at
    float stopElapsed_ = 0;
    bool finished_ = true;
    float level_ = 0;
};

} // namespace game
