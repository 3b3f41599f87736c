/*
 * Opens the rainbow offer shortly after its object is enabled, if DGManager has raised the flag,
 * then records the time and lowers the flag.
 */
#include "game/menu/RainbowTime.h"

#include "game/common/Timer.h"
#include "game/common/UIManager.h"
#include "game/common/WallClock.h"
#include "game/menu/DGManager.h"
#include "game/menu/RainbowPopup.h"
#include "game/progress/DataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/store/KeyValueStore.h"

#include <fmt/format.h>

namespace game {

void RainbowTime::OnEnable() {
    engine::Handle<RainbowTime> self(this);
    Timer::DelayedCall(
        kDelaySeconds,
        [self] {
            if (RainbowTime* offer = self.Get()) offer->ShowRainbow();
        },
        false, this);
}

void RainbowTime::ShowRainbow() {
    if (!DataManager::Tutorial() || !DGManager::Showable()) return;
    engine::Log::Debug("rainbow: 1");
    UIManager::Instance().ShowPopup<RainbowPopup>();
    // DGManager reads this value at its start, so the key here must match its rainbowTime.
    engine::Store().SetString(rainbowTime, fmt::format("{0}", engine::Service<WallClock>::Get().UnixSeconds()));
    // Without this, the next enabling would open the offer again before another check fell due.
    DGManager::SetShowable(false);
}

} // namespace game
