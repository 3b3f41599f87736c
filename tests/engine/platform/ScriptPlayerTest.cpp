/*
 * Plays short input scripts, one JSON object per line, into a host stepped by hand and checks the
 * clicks, pointer, keys and clocks that result. In each frame Feed() comes first, with the time of
 * the step about to run, and the host steps after it, so that the input lands in that very frame.
 * A recording is played through NextFrame() instead, which also hands back the length and music
 * time the frame must have.
 */
#include "engine/platform/ScriptPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/WavWriter.h"
#include "engine/ui/Text.h"

#include "../ui/UiFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// A script that does not parse is reported as a test failure and replaced by an empty one, so the
// missing value is never read. EXPECT is used because ASSERT cannot leave a function that returns
// a value.
ScriptPlayer Player(const std::string& text) {
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(text, error);
    EXPECT_TRUE(script.has_value()) << error;
    return ScriptPlayer(script.value_or(InputScript{}));
}

// Runs the script on the host's 1/60 s frames until it has fed every step (or failed).
bool RunScript(UiFixture& f, ScriptPlayer& player, int maxFrames = 600) {
    // The default 600 frames are ten seconds; a script with later steps needs a higher limit.
    for (int i = 0; i < maxFrames && !player.Finished(); ++i) {
        // On failure the frame is not stepped, and the reason is left in player.Error().
        if (!player.Feed(f.host.GetInput(), NanosToSeconds(f.host.NextStepTime()))) return false;
        f.host.Step();
    }
    f.host.Step(); // the last release
    return true;
}

// One button with its text in a child object and one with no text, which can be reached only by
// its object's name.
struct LabelledButtons : UiFixture {
    LabelledButtons() {
        MakeButton("ResumeButton", {100, 1000, 400, 150}, resume);
        Text& label = MakeRect("Label", {0, 0, 400, 150}, &Find("ResumeButton")).AddComponent<Text>();
        label.SetText("Resume");
        MakeButton("PauseButton", {40, 1750, 120, 120}, pause); // an icon, no text
    }
    // The object must exist, as the result of the search is dereferenced at once.
    Transform& Find(const std::string& name) { return host.GetScene().FindObject(name)->GetTransform(); }

    int resume = 0, pause = 0;
};

TEST(ScriptPlayerTest, TapsButtonsByTheirLabelOrTheirObjectsName) {
    LabelledButtons f;
    // A plain text is matched against labels, a leading # against object names; the first and
    // third taps reach the same button by the two routes.
    ScriptPlayer player = Player(R"({"at": 0.5, "tap": "Resume"}
{"at": 1, "tap": "#PauseButton"}
{"at": 1.5, "tap": "#ResumeButton"})");
    ASSERT_TRUE(RunScript(f, player)) << player.Error();
    EXPECT_EQ(f.resume, 2);
    EXPECT_EQ(f.pause, 1);
}

TEST(ScriptPlayerTest, ATapReachesTheTopmostButtonOfThatLabel) {
    LabelledButtons f;
    int popup = 0;
    // The two buttons share a label but not a place on screen, so the choice is made among
    // matching labels, not by what covers a point.
    Button& over = f.MakeButton("PopupResume", {300, 300, 400, 150}, popup);
    f.MakeRect("Label", {0, 0, 400, 150}, &over.GetTransform()).AddComponent<Text>().SetText("Resume");
    ScriptPlayer player = Player(R"({"at": 0, "tap": "Resume"})");
    ASSERT_TRUE(RunScript(f, player)) << player.Error();
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(f.resume, 0);

    over.GetGameObject().SetActive(false);
    // The host's clock has moved on, so time 0 is already past and the tap goes into the next
    // frame fed.
    ScriptPlayer again = Player(R"({"at": 0, "tap": "Resume"})");
    ASSERT_TRUE(RunScript(f, again)) << again.Error();
    EXPECT_EQ(f.resume, 1) << "a hidden button is not on screen";
}

TEST(ScriptPlayerTest, AMissingButtonFailsTheRunUnlessTheTapIsOptional) {
    LabelledButtons f;
    f.host.GetScene().FindObject("ResumeButton")->SetActive(false);
    ScriptPlayer optional = Player(R"({"at": 0.25, "tap": "Resume", "optional": true}
{"at": 0.5, "tap": "#PauseButton"})");
    ASSERT_TRUE(RunScript(f, optional)) << optional.Error();
    EXPECT_EQ(f.pause, 1) << "the run went on past the skipped tap";

    // 12.5 s is 750 frames from the start, more than the default limit, hence the 2000.
    ScriptPlayer strict = Player(R"({"at": 12.5, "tap": "Resume"})");
    EXPECT_FALSE(RunScript(f, strict, 2000));
    EXPECT_EQ(strict.Error(), "no button \"Resume\" on screen at 12.5 s");
    ScriptPlayer byName = Player(R"({"at": 3, "tap": "#Nothing"})");
    EXPECT_FALSE(RunScript(f, byName));
    // The clock has already passed 3 s here; the message gives the step's own time, not the moment
    // it failed.
    EXPECT_EQ(byName.Error(), "no button \"#Nothing\" on screen at 3 s");
}

TEST(ScriptPlayerTest, StepsGoIntoTheFirstFrameAtOrAfterTheirTime) {
    UiFixture f;
    // The two steps at 0.5 share a frame. The next frame, at 31 / 60 = 0.5167 s, takes the move
    // but not the release at 0.52, which waits for 32 / 60 = 0.5333 s.
    ScriptPlayer player = Player(R"({"at": 0.5, "down": [540, 960]}
{"at": 0.5, "key": "space"}
{"at": 0.51, "move": [270, 480]}
{"at": 0.52, "up": [270, 480]})");
    Input& input = f.host.GetInput();
    // Frame k runs at (k + 1) / 60 s: 0.5 s is frame 29 exactly.
    for (int frame = 0; frame < 29; ++frame) {
        player.Feed(input, NanosToSeconds(f.host.NextStepTime()));
        f.host.Step();
        ASSERT_FALSE(input.PointerWentDown()) << frame;
    }
    player.Feed(input, NanosToSeconds(f.host.NextStepTime()));
    f.host.Step();
    EXPECT_TRUE(input.PointerWentDown());
    EXPECT_TRUE(input.KeyWentDown(Key::Space));
    EXPECT_EQ(input.PointerPosition(), (Vector2{540, 960}));
    player.Feed(input, NanosToSeconds(f.host.NextStepTime())); // 0.5167 s: the move
    f.host.Step();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Vector2{270, 480}));
    player.Feed(input, NanosToSeconds(f.host.NextStepTime())); // 0.5333 s: the release
    f.host.Step();
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_TRUE(player.Finished());
}

TEST(ScriptPlayerTest, ARecordingReplaysItsFramesWithTheirStepsAndMusicTimes) {
    UiFixture f;
    GameObject& speaker = f.host.GetScene().CreateObject("Music");
    AudioSource& music = speaker.AddComponent<AudioSource>(VoiceKind::Streaming);
    AudioClip::Loaded song = AudioClip::LoadMemory("song", WavWriter::Tone(60.0, 8000));
    ASSERT_TRUE(song.Ok()) << song.error;
    music.SetClip(song.clip);
    music.Play();
    // Lines with a dt are frames and the others are input. The press stands before frame 1 and has
    // to be fed into it.
    ScriptPlayer player = Player(R"({"at": 0.02, "dt": 0.02, "frame": 0, "music": 0.5}
{"at": 0.045, "down": [1080, 1920]}
{"at": 0.045, "dt": 0.025, "frame": 1, "music": 0.53}
{"at": 0.1, "dt": 0.055, "frame": 2, "music": 7.25})");
    Input& input = f.host.GetInput();
    Audio& audio = *f.host.GetEngine().GetAudio();
    // Pairs of clock and music time after each frame; the clock is the sum of the dt values: 0.02,
    // 0.045, 0.1.
    const double expected[][2] = {{0.02, 0.5}, {0.045, 0.53}, {0.1, 7.25}};
    int frames = 0;
    while (std::optional<ScriptStep> frame = player.NextFrame(input)) {
        // Set before the step, so that the frame already runs on the recorded music time.
        audio.ReplayMusicTime(frame->music);
        // Rounded, because a product such as 0.055 × 1e9 may fall just below the whole number and
        // truncation would lose a nanosecond.
        f.host.StepBy(std::llround(frame->dt * 1e9));
        EXPECT_DOUBLE_EQ(NanosToSeconds(f.host.RealNow()), expected[frames][0]);
        EXPECT_DOUBLE_EQ(music.Time(), expected[frames][1]);
        EXPECT_DOUBLE_EQ(audio.MusicTime(), expected[frames][1]);
        EXPECT_EQ(input.PointerWentDown(), frames == 1) << frames;
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(player.Error().empty());
    // An empty value ends the replay and gives the clock back to the playing music.
    audio.ReplayMusicTime(std::nullopt);
    f.host.Step();
    EXPECT_NEAR(music.Time(), 7.25, 0.1) << "the clock follows the music again from where the replay left it";
    EXPECT_NEAR(NanosToSeconds(f.host.RealNow()), 0.1 + 1.0 / 60, 1e-9) << "and frames run at the host's rate";
}

} // namespace
} // namespace engine::test
