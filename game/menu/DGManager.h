#pragma once
// The rainbow offer's timer. It raises Showable at the start of a run when the last offer is
// more than 180 s old (the store's "rainbowTime", Unix seconds of the wall clock) and then
// every 181 s of real time, until the rainbow song is found bought; RainbowTime turns the flag
// into the offer popup. Survives scene loads once created; a second one (the menu scene built
// again) removes itself, so one check runs per run of the app. Main thread only.

#include "game/catalogue/Song.h"
#include "game/common/GlobalData.h"

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

#include <optional>
#include <string>

namespace game {

class DGManager : public engine::Component {
public:
    static constexpr float kCheckSeconds = 181;        // real time between checks
    static constexpr int64_t kOfferAgainSeconds = 180; // an offer older than this is due at start

    // The rainbow offer may be shown: false at the start of every run (a run-long flag of
    // GlobalData, so a new host starts without it).
    static bool Showable() { return GlobalData::Instance().RainbowShowable(); }
    static void SetShowable(bool value) { GlobalData::Instance().SetRainbowShowable(value); }

    SongRef rainbowSong;
    engine::TweenHandle delayTween;
    std::string rainbowTime = "rainbowTime";

    // The stored time of the last offer, or nullopt (logged) when it is not a whole number.
    static std::optional<int64_t> ReadOfferTime(const std::string& key);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Check();

    static inline engine::Handle<DGManager> instance_;
    bool duplicate_ = false;
};

} // namespace game
