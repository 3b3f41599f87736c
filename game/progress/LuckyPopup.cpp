#include "game/progress/LuckyPopup.h"

#include "game/ads/AdsManager.h"
#include "game/ads/RewardedVideo.h"
#include "game/common/ClickSound.h"
#include "game/common/Strings.h"
#include "game/common/Utils.h"
#include "game/common/WallClock.h"
#include "game/progress/DataManager.h"
#include "game/progress/DiamondLabel.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace game {
namespace {

DateTime Now() { return engine::Service<WallClock>::Get().Now(); }

int64_t SecondsUntil(DateTime moment) {
    const int64_t ticks = moment.Ticks() - Now().Ticks();
    return ticks / DateTime::TicksPerSecond; // whole seconds, as a clock face shows them
}

} // namespace

bool LuckyPopup::IsFreeSpinDue() {
    // Read the stored time first: with nothing stored it is "now", which the clock read after
    // it must not be earlier than.
    const DateTime next = DataManager::WheelTime();
    return next <= Now();
}

std::string LuckyPopup::CountdownText(int64_t secondsLeft) {
    return fmt::format("{0}:{1}:{2}", secondsLeft / 3600, secondsLeft / 60 % 60, secondsLeft % 60);
}

void LuckyPopup::Start() {
    nextTime = DataManager::WheelTime();
    engine::Log::Info("{}", nextTime <= Now() ? "can claim" : "can't claim");
    if (wheel) angle_ = wheel->GetTransform().LocalEulerAngles().z;
    UpdateFreeLabel();
}

void LuckyPopup::Update() {
    // The clock was set back while the popup lived: the wait it had read is longer than any
    // the wheel sets, and the store tells (and logs) that the spin is due now.
    if (nextTime > Now().AddSeconds(kFreeSpinIntervalSeconds)) nextTime = DataManager::WheelTime();
    UpdateFreeLabel();
}

void LuckyPopup::UpdateFreeLabel() {
    if (!freeLabel) return;
    const std::optional<int64_t> shown =
        nextTime <= Now() ? std::nullopt : std::optional<int64_t>(SecondsUntil(nextTime));
    const uint32_t revision = Strings::Instance().Revision();
    if (shown == shownSecondsLeft_ && revision == shownRevision_ && !freeLabel->GetText().empty()) return;
    shownSecondsLeft_ = shown;
    shownRevision_ = revision;
    freeLabel->SetText(shown ? CountdownText(*shown) : std::string(Strings::Get("common.free")));
}

void LuckyPopup::Play() {
    if (!canPlay || nextTime > Now()) return;
    Spin(PickSegment(), SpinKind::Free);
}

void LuckyPopup::PlayWithAds() {
    if (!canPlay) return;
    // The popup may be gone by the time the ad reports (a scene load behind it).
    engine::Handle<LuckyPopup> self(this);
    RewardedVideo::Offer([self] {
        if (LuckyPopup* popup = self.Get(); popup && popup->canPlay) popup->SpinForAd();
    });
}

void LuckyPopup::CalculatorTime(float start) {
    for (size_t i = 0; i < data.size(); ++i)
        data[i].angle = start + static_cast<float>(i) * 360.0f / static_cast<float>(data.size());
}

void LuckyPopup::Hide() {
    UIPopup::Hide();
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(nullptr);
}

const LuckyPopup::Data& LuckyPopup::PickSegment() const {
    BR_ASSERT(!data.empty() && !ease.empty(), "the wheel needs segments and easings");
    return Utils::GetRandom(data);
}

void LuckyPopup::SpinForAd() {
    const Data& segment = PickSegment();
    // The ad was watched: its prize is kept before the wheel turns.
    engine::StoreWrites won;
    DataManager::StagePendingDiamond(won, segment.coin);
    if (!engine::Store().Commit(won)) return;
    Spin(segment, SpinKind::ForAd);
}

void LuckyPopup::Spin(const Data& segment, SpinKind kind) {
    BR_ASSERT(wheel != nullptr, "the wheel popup needs its wheel");
    canPlay = false;
    const float duration = engine::Random::Range(kMinSpinSeconds, kMaxSpinSeconds);
    const int turns = engine::Random::Range(kMinTurns, kMaxTurns + 1);
    const float target = segment.angle + static_cast<float>(turns) * 360.0f;
    engine::Log::Info("{}-{}", segment.angle, target);
    // The wheel starts from where the last spin left it (within one turn), so it always turns
    // forward by whole turns plus the way to the segment.
    spinStart_ = std::fmod(angle_, 360.0f);
    ticksPassed_ = 0;
    const int32_t coin = segment.coin;
    engine::Tweens()
        .Value(spinStart_, target, duration, [this](float angle) { TurnTo(angle); })
        .SetEase(Utils::GetRandom(ease))
        .SetTarget(GetGameObject())
        .OnComplete([this, coin, kind] { PayOut(coin, kind); });
}

void LuckyPopup::PayOut(int32_t coin, SpinKind kind) {
    canPlay = true;
    engine::Log::Info("{}", coin);
    engine::StoreWrites paid;
    const DateTime next = Now().AddSeconds(kFreeSpinIntervalSeconds);
    if (kind == SpinKind::ForAd)
        DataManager::StagePendingDiamond(paid, -coin);
    else if (!DataManager::StageWheelTime(paid, next))
        return;
    const engine::Vector3 from = flyingPos ? flyingPos->GetTransform().Position() : GetTransform().Position();
    if (DiamondLabel::AddFlying(coin, from, paid) && kind == SpinKind::Free) nextTime = next;
}

void LuckyPopup::TurnTo(float angle) {
    angle_ = angle;
    wheel->GetTransform().SetLocalEulerAngles({0, 0, angle});
    // A tick each time a segment border passes the pointer: the sound slows with the wheel.
    const float segmentDegrees = 360.0f / static_cast<float>(data.size());
    const int passed = static_cast<int>((angle - spinStart_) / segmentDegrees);
    if (passed > ticksPassed_) {
        ticksPassed_ = passed;
        ClickSound::Click();
    }
}

} // namespace game
