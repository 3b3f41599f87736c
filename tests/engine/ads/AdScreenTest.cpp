// The device's ad screen inside the engine's frame: what a full-screen ad does to the app
// (pause, frozen app and game time, paused audio, withheld input) and how it ends.
#include "engine/ads/AdScreen.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Records app pauses and what it saw of the input while it updates.
class PauseProbe : public Component {
public:
    // Must be set before the first pause or resume, because OnApplicationPause uses it unchecked.
    // Fixture does so right after adding the probe.
    std::vector<std::string>* journal = nullptr;
    int pointerDowns = 0;
    void OnApplicationPause(bool paused) override {
        // ReturningFromAd has to be asked inside the callback: it holds only during the resume
        // that an ad's end causes, and that is how the two kinds of resume are told apart.
        if (paused)
            journal->push_back("paused");
        else
            journal->push_back(Service<AdScreen>::Get().ReturningFromAd() ? "resumed by the ad's end" : "resumed");
    }
    void Update() override {
        if (GetInput().PointerWentDown()) ++pointerDowns;
    }
};

// Where a timed call of the app fired: on which clocks, and whether an ad was on screen.
struct Firing {
    // Both times start at -1, so a call that never fired fails the comparisons instead of passing
    // for one at time 0.
    Nanos app = -1;
    Nanos real = -1;
    bool behindAd = false;
};

Firing Fire() { return {Time().AppClock().Now(), Time().RealClock().Now(), Service<AdScreen>::Get().IsShowing()}; }

class RealTimeWaiter : public Component {
public:
    Firing fired;
    // The result is written only after the wait has ended, so fired tells when the routine woke,
    // not when it started.
    Routine Wait(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        fired = Fire();
    }
};

struct Fixture {
    // Must stay ahead of screen, whose initializer calls host; members are initialized in the
    // order they are declared.
    HeadlessHost host;
    std::vector<std::string> journal;
    PauseProbe* probe = nullptr;
    AdScreen& screen = host.GetEngine().Ads();

    Fixture() {
        probe = &host.GetScene().CreateObject("Probe").AddComponent<PauseProbe>();
        probe->journal = &journal;
        host.Step();
    }
    // Without closeAfter the ad runs its full length. The callbacks capture this fixture, so it
    // has to outlive the ad.
    AdScreen::Presentation Ad(double seconds, std::optional<double> closeAfter = std::nullopt) {
        AdScreen::Presentation ad;
        ad.network = "test";
        ad.format = AdFormat::Rewarded;
        ad.seconds = seconds;
        ad.closeAfterSeconds = closeAfter;
        ad.presented = [this] { journal.push_back("presented"); };
        ad.ended = [this](bool watched) { journal.push_back(watched ? "watched" : "closed early"); };
        return ad;
    }
};

TEST(AdScreenTest, AnAdPausesTheAppFreezesGameTimeAndWithholdsInputUntilItEnds) {
    Fixture f;
    ASSERT_TRUE(f.screen.Present(f.Ad(2)));
    EXPECT_TRUE(f.journal.empty()) << "it goes on screen at the start of the next frame";
    // This frame only puts the ad on screen and uses up none of its time. The app is paused before
    // the network hears that the ad is presented.
    f.host.Step();
    EXPECT_EQ(f.journal, (std::vector<std::string>{"paused", "presented"}));
    const double gameTime = f.host.GetEngine().Time().TimeSinceStart();
    f.host.Tap({500, 500});
    // Sixty frames make one second, which leaves 1.0 of the ad's 2 seconds.
    f.host.Step(60);
    EXPECT_EQ(f.probe->pointerDowns, 0) << "the tap went to the ad, not the game";
    EXPECT_FALSE(f.screen.WithheldPointer().wentDown) << "the pointer is kept only for its own frame";
    EXPECT_DOUBLE_EQ(f.host.GetEngine().Time().TimeSinceStart(), gameTime);
    EXPECT_NEAR(f.screen.Remaining(), 1.0, 1e-9);
    f.host.Step(60);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"paused", "presented", "resumed by the ad's end", "watched"}))
        << "the app is back before the network reports the end";
    EXPECT_FALSE(f.screen.ReturningFromAd()) << "only inside that resume";
    EXPECT_FALSE(f.screen.IsShowing());
    EXPECT_EQ(f.screen.PresentedCount(AdFormat::Rewarded), 1);
    f.host.Step();
    EXPECT_GT(f.host.GetEngine().Time().TimeSinceStart(), gameTime);
    f.host.Tap({500, 500});
    f.host.Step();
    EXPECT_EQ(f.probe->pointerDowns, 1);
    // A pause and resume with no ad involved, to show that ReturningFromAd does not stay set from
    // the earlier ad.
    f.host.GetEngine().SetApplicationPaused(true);
    f.host.GetEngine().SetApplicationPaused(false);
    EXPECT_EQ(f.journal.back(), "resumed") << "the player's own return";
}

TEST(AdScreenTest, RealTimeWaitsOfTheAppHoldBehindAnAdAndKeepTheirRemainingTime) {
    Fixture f;
    RealTimeWaiter& waiter = f.host.GetScene().CreateObject("Waiter").AddComponent<RealTimeWaiter>();
    Firing tweenCall;
    float unscaledValue = 0;
    const Nanos appStart = Time().AppClock().Now();
    const Nanos realStart = Time().RealClock().Now();
    StartRoutine(waiter, waiter.Wait(1));
    Tweens().DelayedCall(1, [&] { tweenCall = Fire(); });
    // Runs for 2 s, longer than the waits, so it is still under way when the ad appears and has
    // somewhere to go afterwards.
    Tweens().Value(0, 1, 2, [&](float v) { unscaledValue = v; }).SetUnscaled();
    f.host.Step(30); // half of the waits gone
    f.screen.Present(f.Ad(2));
    f.host.Step(); // the ad goes on screen
    // Taken after the frame that shows the ad, so whatever that frame itself moved is not counted
    // as movement behind the ad.
    const float valueUnderTheAd = unscaledValue;
    const Nanos appUnderTheAd = Time().AppClock().Now();
    // The ad needs about 120 frames; the limit of 200 makes a stuck ad fail here instead of
    // looping forever.
    ASSERT_TRUE(f.host.StepUntil([&] { return !f.screen.IsShowing(); }, 200));
    EXPECT_EQ(Time().AppClock().Now(), appUnderTheAd) << "app time stands still behind the ad";
    EXPECT_EQ(unscaledValue, valueUnderTheAd) << "an unscaled tween does not move behind the ad";
    // Half a second before the ad plus its 2 seconds.
    EXPECT_GE(Time().RealClock().Now() - realStart, SecondsToNanos(2.5)) << "the ad ran its 2 s on real time";
    // Forty frames are about 0.67 s, enough for the half second that both waits have left.
    f.host.Step(40);
    const std::pair<const char*, Firing> firings[] = {{"routine", waiter.fired}, {"tween", tweenCall}};
    for (const auto& [name, firing] : firings) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(firing.behindAd);
        EXPECT_EQ(firing.app - appStart, SecondsToNanos(1)) << "one second of app time, as asked";
        // Half a second before the ad, two under it, then the half second it had left.
        EXPECT_NEAR(NanosToSeconds(firing.real - realStart), 3.0, 2.5 / 60);
    }
    EXPECT_GT(unscaledValue, valueUnderTheAd) << "and moves on once the ad has closed";
}

TEST(AdScreenTest, ClosingBeforeTheEndIsNotAWatchedAd) {
    struct Case {
        const char* name;
        std::optional<double> viewerClosesAt;
        bool closeByHandAtOneSecond;
        const char* end;
        int framesOnScreen;
    };
    // The frame counts include the one that puts the ad on screen: 3 s is 180 + 1 and 2 s is 120 +
    // 1. Closing by hand after frame 61 takes effect in the next frame, hence 62.
    const Case cases[] = {
        {"watched to the end", std::nullopt, false, "watched", 181},
        {"viewer closes at 2 s", 2.0, false, "closed early", 121},
        {"close button at 1 s", std::nullopt, true, "closed early", 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.screen.Present(f.Ad(3, c.viewerClosesAt));
        int frames = 0;
        // An ad counts as showing from the moment Present accepts it, so the loop is entered
        // before any frame has run. The limit of 400 ends the loop if the ad never does.
        while (f.screen.IsShowing() && frames < 400) {
            f.host.Step();
            ++frames;
            if (c.closeByHandAtOneSecond && frames == 61) f.screen.Close();
        }
        EXPECT_EQ(f.journal.back(), c.end);
        EXPECT_EQ(frames, c.framesOnScreen);
    }
}

TEST(AdScreenTest, OneFullScreenAdAtATime) {
    Fixture f;
    ASSERT_TRUE(f.screen.Present(f.Ad(1)));
    // No frame has run yet, so an ad still waiting to go on screen already blocks a second one.
    EXPECT_FALSE(f.screen.Present(f.Ad(1)));
    // One frame to appear and 60 to play, with a few to spare. A single "watched" then shows that
    // the refused ad was not queued.
    f.host.Step(70);
    EXPECT_EQ(std::count(f.journal.begin(), f.journal.end(), "watched"), 1);
    EXPECT_TRUE(f.screen.Present(f.Ad(1))) << "free again once the first has ended";
}

TEST(AdScreenTest, PlayingSoundsArePausedAndOnlyThoseResume) {
    Fixture f;
    AudioClip::Loaded tone = AudioClip::LoadMemory("tone", WavWriter::Tone(30, 8000, 1));
    ASSERT_TRUE(tone.Ok());
    AudioSource& playing = f.host.GetScene().CreateObject("Music").AddComponent<AudioSource>(VoiceKind::Streaming);
    AudioSource& paused = f.host.GetScene().CreateObject("Paused").AddComponent<AudioSource>(VoiceKind::Streaming);
    for (AudioSource* source : {&playing, &paused}) {
        source->SetClip(tone.clip);
        source->Play();
    }
    // Both sources were started the same way, so all that sets them apart is that the game paused
    // this one before the ad did.
    paused.Pause();
    f.host.Step();
    f.screen.Present(f.Ad(1));
    f.host.Step();
    EXPECT_TRUE(playing.IsPaused());
    // Read once the ad is up. The next 30 frames stay within its one second, and the 40 after them
    // go past its end.
    const double at = playing.Time();
    f.host.Step(30);
    EXPECT_DOUBLE_EQ(playing.Time(), at) << "the music stands still under the ad";
    f.host.Step(40);
    EXPECT_TRUE(playing.IsPlaying());
    EXPECT_TRUE(paused.IsPaused()) << "what the game had paused stays paused";
}

} // namespace
} // namespace engine
