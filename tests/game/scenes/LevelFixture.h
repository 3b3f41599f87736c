#pragma once
// A level of "Sunny Sidewalk" in the headless host, scenes as the game builds them: the menu
// first (it brings the ad facade), then the level the menu would start, at its first frame.
// The ad facade gets a fake rewarded adapter whose videos the test ends.

#include "support/game/TestAds.h"

#include "game/ads/AdsManager.h"
#include "game/catalogue/LevelManager.h"
#include "game/common/FixedWallClock.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/GameManager.h"
#include "game/progress/DataManager.h"
#include "game/scenes/GameScenes.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game::test {

constexpr int kSecond = 60; // frames

struct LevelFixture {
    engine::HeadlessHost host;
    FixedWallClock clock{DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay}; // a day in 2024
    engine::ServiceScope<WallClock> clockScope{clock};
    SongRef song;

    // With `tutorialPlayed` false the level is the player's first: it plays the tutorial's chart.
    // `beforeLevel` runs in the menu scene, before the level is built (to change the player's
    // settings there).
    explicit LevelFixture(DifficultType difficulty = DifficultType::Easy, bool tutorialPlayed = true,
                          const std::function<void(engine::Scene& menu)>& beforeLevel = {}) {
        DataManager::SetTutorial(true);
        GameScenes::Register(host.GetEngine());
        host.GetEngine().Scenes().LoadSceneNow("Menu");
        host.Step();
        InstallAds();
        DataManager::SetTutorial(tutorialPlayed);
        if (beforeLevel) beforeLevel(host.GetScene());
        std::optional<Song> loaded = Song::Load("Song/sunny-sidewalk");
        EXPECT_TRUE(loaded);
        song = std::make_shared<Song>(*loaded);
        song->SetCurrentDifficult(difficulty);
        LevelManager::Instance().ForcePlay(song);
        host.Step(); // the level scene is built at the end of this frame
        host.Step(); // its first frame: the start step
    }
    GameManager& Level() { return *host.GetScene().FindObjectOfType<GameManager>(); }
    engine::NullAudioBackend& Audio() {
        return static_cast<engine::NullAudioBackend&>(host.GetEngine().GetAudio()->Backend());
    }
    template <typename T>
    bool Shown() {
        T* popup = host.GetScene().FindObjectOfType<T>();
        return popup && popup->GetGameObject().ActiveInHierarchy();
    }
    bool Click(std::string_view button) { return ::test::UiTest::ClickButton(host, button); }
    // Stands still until an opponent arrow of the hero's lane kills it.
    void DieStandingStill() {
        ASSERT_TRUE(host.StepUntil([&] { return Level().character->isDead; }, 60 * kSecond));
    }
    // Plays the song to its end with the hero out of harm's way (a never-ending grace).
    void PlayToTheEnd() {
        Level().character->invisibleTime = 1e9f;
        ASSERT_TRUE(host.StepUntil([&] { return !Level().isPlay; }, 200 * kSecond));
    }
    float TimeScale() { return host.GetEngine().Time().TimeScale(); }

    TestAds* ads = nullptr;

    // Taps and waits through the 3 s count-down until the song plays.
    void StartSong() {
        host.Step(kSecond);
        host.Tap({540, 1500});
        ASSERT_TRUE(host.StepUntil([&] { return Level().isPlay; }, 4 * kSecond));
    }

private:
    void InstallAds() {
        AdsManager* facade = AdsManager::Instance();
        ASSERT_TRUE(facade) << "the menu brings the ad facade";
        auto adapter = std::make_unique<TestAds>();
        adapter->rewardedReady = true;
        ads = adapter.get();
        facade->mediationSupport = true;
        facade->_mediation = std::move(adapter);
    }
};

} // namespace game::test
