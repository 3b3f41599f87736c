// AudioSource over the null backend: positions follow the manual real-time clock exactly,
// frame by frame, as in headless runs.
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Integer division drops the fraction: a frame is 16,666,666 ns, so 60 frames fall 40 ns short of
// a second. The frame counts in the tests below depend on this.
constexpr Nanos kFrame = kNanosPerSecond / 60;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed load is
// reported and the test goes on.
AudioClip Tone(const char* name, double seconds) {
    auto loaded = AudioClip::LoadMemory(name, WavWriter::Tone(seconds, 8000));
    EXPECT_TRUE(loaded.Ok()) << loaded.error;
    return loaded.clip;
}

class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() {
        // The raw pointer is taken before the move, since audio_ owns the backend afterwards.
        // null_ is therefore valid only as long as audio_ lives.
        auto backend = std::make_unique<NullAudioBackend>(clock_);
        null_ = backend.get();
        audio_ = std::make_unique<Audio>(std::move(backend));
        service_ = std::make_unique<ServiceScope<Audio>>(*audio_);
    }
    ~AudioSourceTest() override {
        // The order matters: the installed service goes first, then the sources, which still refer
        // to audio_, and audio_ last.
        service_.reset();
        sources_.clear();
        audio_.reset();
    }

    AudioSource& Source(VoiceKind kind = VoiceKind::Effects) {
        // Each source has its own heap allocation, so references handed out earlier stay valid
        // when the vector grows.
        return *sources_.emplace_back(std::make_unique<AudioSource>(kind, *audio_));
    }

    // One host frame: advance real time, then the audio service.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves first so that the update sees the new time; the other way round,
            // positions would trail by a frame.
            clock_.Advance(kFrame);
            audio_->Update(clock_);
        }
    }
    // Converts the same integer nanoseconds the clock has counted, which lets tests compare
    // positions with EXPECT_EQ rather than a tolerance.
    double Seconds(int frames) const { return NanosToSeconds(frames * kFrame); }

    ManualClock clock_;
    NullAudioBackend* null_ = nullptr;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<ServiceScope<Audio>> service_;
    std::vector<std::unique_ptr<AudioSource>> sources_;
    const AudioClip song_ = Tone("song", 2.0);
    const AudioClip hit_ = Tone("hit", 0.25);
};

TEST_F(AudioSourceTest, MusicTimeFollowsRealTimeAndStandsStillWhilePaused) {
    AudioSource& music = Source(VoiceKind::Streaming);
    music.SetClip(song_);
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.Time(), 0.0);

    Step(30);
    EXPECT_EQ(music.Time(), Seconds(30));
    EXPECT_EQ(music.Time(), music.RawTime());

    music.Pause();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(music.IsPaused());
    // These 45 frames pass on the clock but must not count as playing time.
    Step(45);
    EXPECT_EQ(music.Time(), Seconds(30));
    EXPECT_EQ(music.RawTime(), Seconds(30));

    music.Resume();
    Step(15);
    EXPECT_TRUE(music.IsPlaying());
    // 30 frames before the pause plus 15 after it; the paused 45 are left out.
    EXPECT_EQ(music.Time(), Seconds(45));
}

TEST_F(AudioSourceTest, StopAndANewClipGoBackToZero) {
    AudioSource& music = Source(VoiceKind::Streaming);
    music.SetClip(song_);
    music.Play();
    Step(20);

    // Unlike Pause, Stop gives up the position, and the steps that follow must not move it from
    // zero.
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.Time(), 0.0);
    Step(10);
    EXPECT_EQ(music.Time(), 0.0);
    EXPECT_EQ(music.RawTime(), 0.0);

    music.Play();
    Step(20);
    music.SetClip(hit_); // stops the song
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.Time(), 0.0);
    EXPECT_EQ(music.Length(), 0.25);
    music.Play();
    Step(6);
    EXPECT_EQ(music.Time(), Seconds(6));
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource& music = Source(VoiceKind::Streaming);
    music.SetClip(song_);
    music.Play();
    Step(40);
    // Play on a source that is already playing starts over at once, without waiting for an update,
    // and nothing of the first 40 frames is carried along.
    music.Play();
    EXPECT_EQ(music.Time(), 0.0);
    Step(3);
    EXPECT_EQ(music.Time(), Seconds(3));
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopEndsAndHoldsAtItsLength) {
    AudioSource& music = Source(VoiceKind::Streaming);
    music.SetClip(song_);
    music.Play();
    // Rounds up: 120 frames make 1,999,999,920 ns, 80 ns short of the end, so the result is 121.
    const int framesToEnd = static_cast<int>((2 * kNanosPerSecond + kFrame - 1) / kFrame); // the frame that reaches 2 s
    double previous = 0.0;
    for (int i = 0; i < framesToEnd + 30; ++i) {
        Step();
        EXPECT_GE(music.Time(), previous);
        EXPECT_LE(music.Time(), music.Length());
        previous = music.Time();
        // Frame 121 is the first on which the source reports that it no longer plays; the 30
        // frames after it check that the position neither falls back nor passes the length.
        EXPECT_EQ(music.IsPlaying(), i + 1 < framesToEnd) << "frame " << i + 1;
    }
    EXPECT_EQ(music.Time(), 2.0);
    // The level's end test (length - time < 0.1 s) holds from here on, even after a long frame.
    EXPECT_LT(music.Length() - music.Time(), 0.1);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAndGoesOn) {
    AudioSource& music = Source(VoiceKind::Streaming);
    music.SetClip(hit_); // 0.25 s = 15 frames
    music.SetLoop(true);
    music.Play();
    Step(14);
    EXPECT_EQ(music.Time(), Seconds(14));
    Step(2);
    EXPECT_TRUE(music.IsPlaying());
    // 16 frames are 266,666,656 ns, so about 16.7 ms of the second lap have been played. The
    // tolerance allows for rounding in the wrap.
    EXPECT_NEAR(music.Time(), Seconds(16) - 0.25, 1e-9);
    // Ten more seconds make about 40 further laps, so the position must wrap each time and not
    // just once.
    Step(600);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_LT(music.Time(), 0.25);
}

TEST_F(AudioSourceTest, LoopIsTakenByTheNextPlay) {
    AudioSource& music = Source(VoiceKind::Streaming);
    music.SetClip(hit_);
    music.Play();
    // Set while the clip is already playing, so this run still ends: 20 frames are about 0.33 s,
    // past the 0.25 s clip. The second Play picks the flag up.
    music.SetLoop(true);
    Step(20);
    EXPECT_FALSE(music.IsPlaying());
    music.Play();
    Step(20);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsAreRecordedAtTheSourceVolumeAndOverlap) {
    AudioSource& speaker = Source();
    speaker.SetVolume(0.5f);
    speaker.PlayOneShot(hit_);
    Step(6);
    speaker.SetVolume(1.0f);
    speaker.PlayOneShot(hit_, 0.25f);
    speaker.SetMute(true);
    // A muted one-shot is still started and recorded, with volume 0, and it runs for its full
    // length like the others.
    speaker.PlayOneShot(song_);

    const auto& shots = null_->OneShots();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].clip, hit_);
    // The record keeps the volume at the start: it is still 0.5 although the source has since been
    // set to 1.0 and muted.
    EXPECT_FLOAT_EQ(shots[0].volume, 0.5f);
    // The source volume of 1.0 times the one-shot's own scale of 0.25.
    EXPECT_FLOAT_EQ(shots[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(shots[2].volume, 0.0f);
    EXPECT_EQ(shots[1].startedAt, 6 * kFrame);
    EXPECT_TRUE(null_->IsOneShotPlaying(0));
    EXPECT_TRUE(null_->IsOneShotPlaying(1));
    EXPECT_FALSE(speaker.IsPlaying()); // one-shots are not the source's clip

    Step(10); // 16 frames: past 0.25 s after the first (15 frames fall 10 ns short)
    EXPECT_FALSE(null_->IsOneShotPlaying(0));
    EXPECT_TRUE(null_->IsOneShotPlaying(1));
    // The second shot has now run 16 frames as well and is over, while the muted 2 s song goes on.
    Step(6);
    EXPECT_FALSE(null_->IsOneShotPlaying(1));
    EXPECT_TRUE(null_->IsOneShotPlaying(2));
}

TEST_F(AudioSourceTest, OneShotsGoOnWhenTheClipChangesAndStopWithTheSource) {
    AudioSource& speaker = Source();
    speaker.SetClip(song_);
    speaker.Play();
    speaker.PlayOneShot(hit_);
    // Replacing the clip stops only the clip's own playback; the one-shot started above is left
    // alone.
    speaker.SetClip(hit_);
    EXPECT_FALSE(speaker.IsPlaying());
    EXPECT_TRUE(null_->IsOneShotPlaying(0));

    speaker.PlayOneShot(song_);
    // Stop, in contrast, ends every one-shot of the source, whichever clip was set when it began.
    speaker.Stop();
    EXPECT_FALSE(null_->IsOneShotPlaying(0));
    EXPECT_FALSE(null_->IsOneShotPlaying(1));
}

TEST_F(AudioSourceTest, PausedOneShotsWaitForTheSource) {
    AudioSource& speaker = Source();
    speaker.PlayOneShot(hit_);
    Step(3);
    speaker.Pause();
    // A second is four times the length of the clip, so a one-shot that kept running during the
    // pause would be over by the time of Resume.
    Step(60);
    EXPECT_FALSE(null_->IsOneShotPlaying(0)); // paused, not playing
    speaker.Resume();
    EXPECT_TRUE(null_->IsOneShotPlaying(0));
    Step(12); // 15 frames of playing: 10 ns short of 0.25 s
    EXPECT_TRUE(null_->IsOneShotPlaying(0));
    Step(1);
    EXPECT_FALSE(null_->IsOneShotPlaying(0));
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheBackendAtOnce) {
    AudioSource& speaker = Source();
    speaker.PlayOneShot(song_);
    // The one-shot record holds only the starting volume, so the current gain is looked up by
    // voice.
    const VoiceId voice = null_->OneShots()[0].voice;

    speaker.SetVolume(0.8f);
    EXPECT_FLOAT_EQ(null_->Gain(voice), 0.8f);
    speaker.SetMute(true);
    EXPECT_TRUE(speaker.Mute());
    EXPECT_FLOAT_EQ(null_->Gain(voice), 0.0f);
    // A volume set while muted is remembered but not heard; unmuting then brings 0.3, not the
    // earlier 0.8.
    speaker.SetVolume(0.3f);
    EXPECT_FLOAT_EQ(null_->Gain(voice), 0.0f);
    speaker.SetMute(false);
    EXPECT_FLOAT_EQ(null_->Gain(voice), 0.3f);

    // Values outside 0 to 1 are clamped to the nearer end.
    speaker.SetVolume(1.7f);
    EXPECT_EQ(speaker.Volume(), 1.0f);
    speaker.SetVolume(-0.2f);
    EXPECT_EQ(speaker.Volume(), 0.0f);
}

TEST_F(AudioSourceTest, DuckingScalesTheVolumeAndOutlivesItsChanges) {
    AudioSource& music = Source();
    music.PlayOneShot(song_);
    const VoiceId voice = null_->OneShots()[0].voice;
    music.SetVolume(0.8f);
    music.SetDuck(0.25f);
    // The gain is volume times duck, 0.8 * 0.25 = 0.2, and after the next volume change 0.4 * 0.25
    // = 0.1.
    EXPECT_FLOAT_EQ(null_->Gain(voice), 0.2f);
    music.SetVolume(0.4f); // a fade moves the volume; the duck stays
    EXPECT_FLOAT_EQ(null_->Gain(voice), 0.1f);
    // Volume reports what was set, without the duck, so a fade reading it does not pick the duck
    // up.
    EXPECT_EQ(music.Volume(), 0.4f);
    music.SetMute(true);
    EXPECT_FLOAT_EQ(null_->Gain(voice), 0.0f);
    music.SetMute(false);
    // Clamped to 1, which means no ducking, so the gain returns to the plain volume of 0.4.
    music.SetDuck(3);
    EXPECT_EQ(music.Duck(), 1.0f);
    EXPECT_FLOAT_EQ(null_->Gain(voice), 0.4f);
}

TEST_F(AudioSourceTest, PlayWithoutAClipIsAWarning) {
    LogCapture log;
    AudioSource& music = Source(VoiceKind::Streaming);
    music.Play();
    // The update must also cope with a source whose Play started nothing.
    Step();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.Time(), 0.0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "audio: Play on a source without a clip"));
}

TEST_F(AudioSourceTest, DefaultsToTheInstalledAudioService) {
    // No Audio is passed, so the source finds the one the fixture installed through service_; the
    // one-shot showing up in null_ proves it.
    AudioSource speaker;
    speaker.PlayOneShot(hit_);
    ASSERT_EQ(null_->OneShots().size(), 1u);
    EXPECT_FLOAT_EQ(null_->OneShots()[0].volume, 1.0f);
}

TEST_F(AudioSourceTest, DestroyingASourceStopsItsOneShots) {
    {
        AudioSource speaker(VoiceKind::Effects, *audio_);
        speaker.PlayOneShot(song_);
    }
    // The record outlives its source, so the index can still be asked about.
    EXPECT_FALSE(null_->IsOneShotPlaying(0));
    Step(); // the service no longer updates the destroyed source
}

TEST_F(AudioSourceTest, LivesOnASceneObjectAndGoesWithIt) {
    Scene scene;
    GameObject& object = scene.CreateObject("SoundManager");
    AudioSource& music = object.AddComponent<AudioSource>(VoiceKind::Streaming);
    AudioSource& speaker = object.AddComponent<AudioSource>();
    // With two components of the same type, the lookup returns the one added first.
    EXPECT_EQ(object.GetComponent<AudioSource>(), &music);
    music.SetClip(song_);
    music.Play();
    speaker.PlayOneShot(song_);
    Step(12);
    EXPECT_EQ(music.Time(), Seconds(12));

    scene.Destroy(object);
    // The object owns both sources, so object, music and speaker must not be used from here on;
    // the checks go through null_ instead.
    scene.FlushDestroys();
    EXPECT_FALSE(null_->IsOneShotPlaying(0));
    Step(); // the service no longer updates them
}

TEST_F(AudioSourceTest, AFadeDrivesTheVolume) {
    AudioSource& music = Source(VoiceKind::Streaming);
    music.SetVolume(0.6f);
    // Seen through the base class, the fade value is the source volume itself, with the same
    // clamping.
    Fadeable& fade = music;
    EXPECT_FLOAT_EQ(fade.FadeValue(), 0.6f);
    fade.SetFadeValue(0.25f);
    EXPECT_FLOAT_EQ(music.Volume(), 0.25f);
    fade.SetFadeValue(1.3f); // an overshooting ease
    EXPECT_FLOAT_EQ(music.Volume(), 1.0f);
}

} // namespace
} // namespace engine
