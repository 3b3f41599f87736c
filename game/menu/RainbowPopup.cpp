/*
 * Offers a song for a watched ad: Start wires the buttons, Watch hands Play to the ad as its
 * reward, and Play closes the popup before it starts the level.
 */
#include "game/menu/RainbowPopup.h"

#include "game/ads/RewardedVideo.h"
#include "game/catalogue/LevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace game {

void RainbowPopup::Start() {
    if (btnWatch) btnWatch->onClick.AddListener([this] { Watch(); });
    if (play) play->onClick.AddListener([this] { Play(); });
}

void RainbowPopup::Show() {
    if (song && song->IsBought()) {
        engine::Log::Debug("rainbow: false");
        GetGameObject().SetActive(false);
        // The base Hide is called although UIPopup::Show has not run in this call, so Show ends
        // with the popup closed.
        UIPopup::Hide();
        return;
    }
    UIPopup::Show();
    if (btnWatch) btnWatch->GetGameObject().SetActive(true);
    engine::Log::Debug("rainbow: active");
}

void RainbowPopup::Watch() {
    engine::Handle<RainbowPopup> self(this);
    RewardedVideo::Offer([self] {
        if (RainbowPopup* popup = self.Get()) popup->Play();
    });
}

void RainbowPopup::Play() {
    Hide();
    if (song) LevelManager::Instance().PlayNewSong(song);
}

void RainbowPopup::Close() { Hide(); }

} // namespace game
