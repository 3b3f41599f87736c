#pragma once
// The offer made when the player cannot pay for something (an item in the shop, a song in the
// song list): "Not enough diamonds", and 100 free diamonds for a rewarded video (its button
// carries a FreeCoin) or Close. Either button closes it. A popup of the menu scene, above the
// shop and the song list. Main thread only.

#include "game/common/UIPopup.h"

namespace game {

class FreeDiamondsPopup : public UIPopup {
public:
    // Shows the offer of the active scene; false when it has none.
    static bool Offer();
};

} // namespace game
