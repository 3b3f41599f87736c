/*
 * Drives the sound, vibration and settings classes on a headless host and checks what reaches the
 * audio sources, the recorded one-shots and haptics, and the key-value store. Time passes only
 * through host.Step, at 60 frames to the second, so fades and play positions are counted in
 * frames. The mute flags tie the classes together: they live in the store under "sound", "music"
 * and "vibrate", where 1 means muted, and EasySetting shows and changes them through a toggle.
 */
#include "game/common/SoundManager.h"
#include "game/common/ClickSound.h"
#include "game/common/EasySetting.h"
#include "game/common/VibrateManager.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Writes the WAV data in memory and loads it from there, so the clip has a known length and needs
// no asset file.
engine::AudioClip Tone(const char* name, double seconds) {
    auto bytes = engine::WavWriter::Tone(seconds, 22050);
    return engine::AudioClip::LoadMemory(name, bytes).clip;
}

struct Fixture {
    engine::HeadlessHost host;
    engine::AudioClip song = Tone("song", 4.0);
    engine::AudioClip win = Tone("win", 2.0);
    engine::AudioClip click = Tone("click", 0.1);

    SoundManager& Sound() { return SoundManager::Instance(); }
    engine::NullAudioBackend& Backend() {
        // The cast holds because the headless host plays through a NullAudioBackend, which records
        // one-shots instead of sounding them.
        return static_cast<engine::NullAudioBackend&>(host.GetEngine().GetAudio()->Backend());
    }
};

TEST(SoundManagerTest, MusicTimeRunsFromZeroToTheClipLengthOnce) {
    Fixture f;
    f.Sound().PlayMusic(f.song, false);
    EXPECT_EQ(f.Sound().TotalMusicTime(), 4.0f);
    f.host.Step(60);
    // 60 frames are one second; the tolerance of 0.02 s is a little more than one frame of 1/60 s.
    EXPECT_NEAR(f.Sound().MusicTime(), 1.0f, 0.02f);
    f.Sound().PauseMusic();
    f.host.Step(60);
    EXPECT_NEAR(f.Sound().MusicTime(), 1.0f, 0.02f) << "still while paused";
    f.Sound().ResumeMusic();
    // One second was already played, so four more would reach 5 s; the time must stop at the
    // clip's 4 s.
    f.host.Step(240);
    EXPECT_FLOAT_EQ(f.Sound().MusicTime(), 4.0f) << "held at the end, never beyond";
    EXPECT_FALSE(f.Sound().music->IsPlaying());
}

TEST(SoundManagerTest, NewMusicWhilePlayingFadesOutFirstThenStartsAtTheFormerVolume) {
    Fixture f;
    engine::LogCapture log;
    f.Sound().PlayMusic(f.song, false);
    // A volume other than the default of 1 shows that the switch restores what was set before the
    // fade.
    f.Sound().music->SetVolume(0.8f);
    f.host.Step(30);
    f.Sound().PlayMusic(f.win, true);
    // The fade lasts about 30 frames: 15 frames in, the song is quieter but still the current
    // clip, and 31 frames in, the switch is done.
    f.host.Step(15);
    EXPECT_LT(f.Sound().music->Volume(), 0.8f);
    EXPECT_EQ(f.Sound().music->Clip().Name(), "song") << "the song fades out before the switch";
    f.host.Step(16);
    EXPECT_EQ(f.Sound().music->Clip().Name(), "win");
    EXPECT_TRUE(f.Sound().music->IsPlaying());
    EXPECT_TRUE(f.Sound().music->Loop());
    EXPECT_FLOAT_EQ(f.Sound().music->Volume(), 0.8f);
    EXPECT_TRUE(log.Contains("play music: song"));
}

TEST(SoundManagerTest, StopMusicFadesStopsRestoresAndCompletes) {
    Fixture f;
    f.Sound().PlayMusic(f.song, true);
    bool completed = false;
    f.Sound().StopMusic([&completed] { completed = true; });
    // Brackets a fade of half a second: after 29 frames it is still running, after 31 it has
    // stopped the source and called back.
    f.host.Step(29);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(f.Sound().music->IsPlaying());
    f.host.Step(2);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(f.Sound().music->IsPlaying());
    // The volume is put back once the source has stopped; otherwise the next music would start
    // silent.
    EXPECT_FLOAT_EQ(f.Sound().music->Volume(), 1.0f);

    f.Sound().PlayMusic(f.song, false);
    // No Step follows, so the source has to stop within the call, without a fade.
    f.Sound().ForceStopMusic();
    EXPECT_FALSE(f.Sound().music->IsPlaying());
}

TEST(SoundManagerTest, OneShotsPlayAtTheSpeakersVolumeWhichSoundExSets) {
    Fixture f;
    SoundEx::Play(f.click, 0.5f);
    // Passes no volume of its own, so it plays at the 0.5 that SoundEx::Play left on the speaker.
    f.Sound().PlayOneShot(f.click);
    ASSERT_EQ(f.Backend().OneShots().size(), 2u);
    EXPECT_FLOAT_EQ(f.Backend().OneShots()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(f.Backend().OneShots()[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(f.Sound().speaker->Volume(), 0.5f);
}

TEST(SoundManagerTest, MuteSettingsAreStoredAndReachTheSourcesAtOnce) {
    Fixture f;
    EXPECT_FALSE(SoundManager::IsMuteSound());
    EXPECT_FALSE(SoundManager::IsMuteMusic());
    f.Sound().SetIsMuteSound(true);
    EXPECT_EQ(engine::Store().GetInt("sound"), 1);
    EXPECT_TRUE(f.Sound().speaker->Mute());
    SoundEx::Play(f.click, 1);
    // A muted one-shot is still handed to the backend, at volume 0, so the record has an entry to
    // look at.
    EXPECT_EQ(f.Backend().OneShots().back().volume, 0.0f);

    engine::Store().SetInt("music", 2);
    EXPECT_FALSE(SoundManager::IsMuteMusic()) << "a flag is on only when it is exactly 1";
}

TEST(SoundManagerTest, InitReloadsTheTableAndTheSourcesKeepTheStoredMutes) {
    Fixture f;
    // Stored before the first call of Sound(), so the manager can know of the mute only from the
    // store.
    engine::Store().SetInt("music", 1);
    f.Sound().Init();
    EXPECT_TRUE(f.Sound().music->Mute());
    EXPECT_TRUE(f.Sound().music->Loop());
    const SoundTable& table = f.Sound().GetSoundTable();
    // The build generates the five clips of the table.
    EXPECT_GT(table.click.Length(), 0.0);
    EXPECT_GT(table.bg.Length(), 5.0);
    EXPECT_GT(table.win.Length(), 1.0);
    EXPECT_GT(table.soundSplash.Length(), 0.0);
    EXPECT_GT(table.soundDeath.Length(), 0.0);
}

TEST(VibrateManagerTest, HapticIsSilentWhenVibrationIsOff) {
    engine::HeadlessHost host;
    // Played while vibration is on, as the counterpart: the final list must hold this kind and not
    // the Failure sent after muting.
    VibrateManager::Instance().Haptic(engine::HapticKind::HeavyImpact);
    VibrateManager::SetIsMute(true);
    EXPECT_EQ(engine::Store().GetInt("vibrate"), 1);
    VibrateManager::Instance().Haptic(engine::HapticKind::Failure);
    EXPECT_EQ(host.Haptics().Played(), (std::vector<engine::HapticKind>{engine::HapticKind::HeavyImpact}));
}

struct ToggleFixture {
    engine::HeadlessHost host;
    int ons = 0, offs = 0;
    engine::Toggle* toggle = nullptr;

    EasySetting& Make(EasySetting::Type type, bool reverse) {
        engine::GameObject& object = host.GetScene().CreateObject("toggle");
        toggle = &object.AddComponent<engine::Toggle>();
        EasySetting& setting = object.AddComponent<EasySetting>();
        setting.type = type;
        setting.reverse = reverse;
        setting.on.push_back([this] { ++ons; });
        setting.off.push_back([this] { ++offs; });
        // The setting takes up its stored state in this first frame, so type, reverse and the
        // callbacks must be in place before it. One of the two callbacks also runs here, for the
        // starting state.
        host.Step();
        return setting;
    }
};

TEST(EasySettingTest, FreshInstallShowsANonReversedToggleOn) {
    ToggleFixture f;
    f.Make(EasySetting::Type::Music, false);
    // Nothing stored means not muted, and a toggle that is not reversed shows the opposite of the
    // mute flag, hence on.
    EXPECT_TRUE(f.toggle->IsOn());
    EXPECT_EQ(f.ons, 1);
    EXPECT_FALSE(engine::Store().HasKey("music")) << "no change, nothing stored";
}

TEST(EasySettingTest, TurningTheMusicOffStoresMutesAndLogs) {
    ToggleFixture f;
    f.Make(EasySetting::Type::Music, false);
    // Made after the first frame, so the capture holds what the change logs and nothing from the
    // start.
    engine::LogCapture log;
    f.toggle->SetIsOn(false);
    EXPECT_EQ(engine::Store().GetInt("music"), 1);
    EXPECT_TRUE(SoundManager::Instance().music->Mute());
    EXPECT_EQ(f.offs, 1);
    EXPECT_TRUE(log.Contains("toggle Music: False"));
}

TEST(EasySettingTest, ReversedToggleIsOnWhenMutedAndStoresTheSameValueBack) {
    ToggleFixture f;
    engine::Store().SetInt("vibrate", 1);
    engine::LogCapture log;
    f.Make(EasySetting::Type::Vibrate, true);
    // Reversed means that on stands for muted: the stored 1 shows as on, and switching it off
    // below unmutes.
    EXPECT_TRUE(f.toggle->IsOn());
    EXPECT_EQ(engine::Store().GetInt("vibrate"), 1);
    f.toggle->SetIsOn(false);
    EXPECT_FALSE(VibrateManager::IsMute());
    EXPECT_TRUE(log.Contains("toggle Vibrate: False"));
}

TEST(ClickSoundTest, ClickOfTheButtonPlaysTheTablesClick) {
    Fixture f;
    engine::GameObject& object = f.host.GetScene().CreateObject("button");
    engine::Button& button = object.AddComponent<engine::Button>();
    object.AddComponent<ClickSound>();
    f.host.Step();
    SoundTable table;
    table.click = f.click;
    // The table is replaced after the button's first frame and has just the click set, so the
    // one-shot must come from this table at the time of the click.
    SoundManager::Instance().SetSoundTable(table);
    button.onClick.Invoke();
    ASSERT_EQ(f.Backend().OneShots().size(), 1u);
    EXPECT_EQ(f.Backend().OneShots()[0].clip.Name(), "click");
}

} // namespace
} // namespace game
