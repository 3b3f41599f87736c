/*
 * Decides when the rainbow offer is due. Awake keeps one instance across scene loads and lowers
 * the flag, Start schedules the repeating check and may run one at once, and Check raises the flag
 * or, once the song is bought, ends the repetition.
 */
#include "game/menu/DGManager.h"

#include "game/common/WallClock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"

#include <charconv>

namespace game {

std::optional<int64_t> DGManager::ReadOfferTime(const std::string& key) {
    // A key with no stored value reads as "0", so a first run counts as long overdue and Start
    // checks at once.
    const std::string text = engine::Store().GetString(key, "0");
    int64_t seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars stops at the first non-digit without an error, so "12x" is caught only by
    // comparing end.
    if (error != std::errc() || end != text.data() + text.size()) {
        engine::Log::Error("rainbow: the stored offer time \"{}\" under \"{}\" is not a whole number", text, key);
        return std::nullopt;
    }
    return seconds;
}

void DGManager::Awake() {
    if (DGManager* running = instance_.Get(); running && running != this) {
        duplicate_ = true;
        engine::Destroy(GetGameObject());
        return;
    }
    instance_ = this;
    SetShowable(false);
    engine::DontDestroyOnLoad(GetGameObject());
}

void DGManager::Start() {
    if (duplicate_) return;
    delayTween =
        engine::Tweens().DelayedCall(kCheckSeconds, [this] { Check(); }).SetLoops(-1).SetTarget(GetGameObject());
    const std::optional<int64_t> last = ReadOfferTime(rainbowTime);
    const int64_t now = engine::Service<WallClock>::Get().UnixSeconds();
    if (last && now - *last > kOfferAgainSeconds) Check();
}

void DGManager::OnDestroy() {
    // A duplicate being destroyed must leave the running instance registered.
    if (instance_.Get() == this) instance_ = nullptr;
}

void DGManager::Check() {
    if (rainbowSong && rainbowSong->IsBought()) {
        engine::Tweens().Kill(delayTween);
        return;
    }
    engine::Log::Debug("rainbow: showable");
    SetShowable(true);
}

} // namespace game
