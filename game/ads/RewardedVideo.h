#pragma once
// A rewarded video asked for by a button (try a song, revive, five times the reward, free
// diamonds, the rainbow offer): the ad facade shows one when an ad network has one ready;
// when none can be shown (no facade, no network, none loaded yet) the player is told so with a
// short notice (Toast) instead of a tap that does nothing. A second tap while a full-screen ad
// is already up is ignored quietly. Rewards are granted only inside `finished`, which runs when
// the video was watched to the end. Main thread only.

#include "engine/core/SmallFunction.h"

namespace game {

class RewardedVideo {
public:
    // True when the request went to an ad network.
    static bool Offer(engine::Action finished);
};

} // namespace game
