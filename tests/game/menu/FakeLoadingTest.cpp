/*
 * Steps a loading screen frame by frame through its two phases. Invoke first runs the queued
 * steps, one per time slot, and then waits for an ad to be ready or for the wait to run out, after
 * which it calls the completion callback once. Locked audio can hold that end back, and destroying
 * the screen cancels it.
 */
#include "game/menu/FakeLoading.h"

#include "game/common/Strings.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

constexpr int kSecond = 60; // frames

// The host is declared first because the references after it are initialised from its scene, in
// order of declaration.
struct LoadingFixture {
    engine::HeadlessHost host;
    engine::GameObject& root = host.GetScene().CreateObject("FakeLoading");
    FakeLoading& loading = root.AddComponent<FakeLoading>();
    engine::RectTransform& bar =
        host.GetScene().CreateObject("Bar", &root.GetTransform()).AddComponent<engine::RectTransform>();
    engine::Text& label = host.GetScene().CreateObject("Percent", &root.GetTransform()).AddComponent<engine::Text>();
    int completed = 0;

    LoadingFixture() {
        loading.sr = &bar;
        loading.percent = &label;
        // The bar's full size. Only the width follows the progress, so 300 is halfway and the
        // height stays 30.
        loading.max = {600, 30};
    }
    void Invoke(float slot) {
        loading.Invoke(slot, [this] { ++completed; });
    }
};

// With slots of half a second, "a" has run after 30 frames and "b" after 60. The steps fill the
// first half of the bar, and completion is still open because the wait comes next.
TEST(FakeLoadingTest, StepsRunInOrderOnePerSlotAndTheHeightStays) {
    LoadingFixture f;
    std::vector<std::string> ran;
    for (const char* step : {"a", "b"}) f.loading.sequence.push_back([&ran, step] { ran.push_back(step); });
    f.Invoke(0.5f);
    f.host.Step(kSecond / 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    f.host.Step(kSecond / 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(f.loading.sequence.empty());
    EXPECT_NEAR(f.bar.SizeDelta().x, 300, 1.0f);
    EXPECT_FLOAT_EQ(f.bar.SizeDelta().y, 30);
    EXPECT_EQ(f.completed, 0);
}

TEST(FakeLoadingTest, NoStepsGoesStraightToTheAdWaitAndCompletesOnce) {
    LoadingFixture f;
    // A ready ad ends the wait on its first frame, so the label is still at the 50% where the wait
    // begins.
    f.loading.adReady = [] { return true; };
    f.Invoke(1.0f);
    f.host.Step();
    EXPECT_EQ(f.completed, 1);
    EXPECT_EQ(f.label.GetText(), "50%");
    f.host.Step(10 * kSecond);
    EXPECT_EQ(f.completed, 1);
}

// No ad check is set, so the wait runs its full length: 420 frames bring the bar to 100%, and the
// frame after that completes.
TEST(FakeLoadingTest, TheWaitFillsTheBarAndHoldsItAtFullWidth) {
    LoadingFixture f;
    f.Invoke(0);
    f.host.Step(7 * kSecond);
    EXPECT_EQ(f.label.GetText(), "100%");
    EXPECT_FLOAT_EQ(f.bar.SizeDelta().x, 600);
    EXPECT_EQ(f.completed, 0) << "ends on the frame after x reaches 7";
    f.host.Step();
    EXPECT_EQ(f.completed, 1);
}

// A browser's audio stays locked until the first touch: the screen says so and holds there.
TEST(FakeLoadingTest, LockedAudioHoldsTheEndUntilItUnlocks) {
    LoadingFixture f;
    // The cast depends on the headless host running on the null audio backend.
    auto& audio = static_cast<engine::NullAudioBackend&>(f.host.GetEngine().GetAudio()->Backend());
    audio.SetLockedUntilGesture(true);
    // With the ad ready, the audio lock is the one thing left that can hold the end back.
    f.loading.adReady = [] { return true; };
    f.Invoke(0);
    f.host.Step(10 * kSecond);
    EXPECT_EQ(f.completed, 0);
    EXPECT_EQ(f.label.GetText(), Strings::Get(FakeLoading::TapToStartKey));
    audio.SetLockedUntilGesture(false);
    f.host.Step();
    EXPECT_EQ(f.completed, 1);
    f.host.Step(kSecond);
    EXPECT_EQ(f.completed, 1);
}

TEST(FakeLoadingTest, DestroyedLoadingScreenRunsNothingMore) {
    LoadingFixture f;
    int ran = 0;
    f.loading.sequence.push_back([&ran] { ++ran; });
    f.Invoke(1.0f);
    f.host.Step();
    f.host.GetScene().Destroy(f.root);
    // Twelve seconds is longer than the 1 s slot and the 7 s wait together, so a callback that had
    // outlived the screen would have run by now.
    f.host.Step(12 * kSecond);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(f.completed, 0);
}

TEST(FakeLoadingTest, PercentRoundsHalvesAwayFromZero) {
    struct Case {
        float value;
        int shown;
    };
    // 2.5 is the telling row: it must give 3, where rounding halves to even would give 2.
    for (const Case& c : {Case{0, 0}, Case{0.49f, 0}, Case{0.5f, 1}, Case{2.5f, 3}, Case{49.5f, 50}, Case{99.4f, 99}})
        EXPECT_EQ(FakeLoading::RoundPercent(c.value), c.shown) << c.value;
}

} // namespace
} // namespace game
