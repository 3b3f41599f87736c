#pragma once
// The rainbow song's offer: watch a rewarded ad to the end, then play the rainbow song once
// (a viewing grants one play, it does not buy the song). A bought song's popup hides itself
// as it opens. Main thread only; the ad's reward arrives on the main thread, and is dropped
// if the popup is gone by then.

#include "game/catalogue/Song.h"
#include "game/common/UIPopup.h"

namespace engine {
class Button;
}

namespace game {

class RainbowPopup : public UIPopup {
public:
    engine::Button* btnWatch = nullptr; // watch an ad, then play
    engine::Button* play = nullptr;     // play at once (hidden unless the scene shows it)
    SongRef song;

    void Show() override;
    void Play();
    void Close();
    void Watch();

    void Start() override;
};

} // namespace game
