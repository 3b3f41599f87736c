#include "game/menu/RainbowPopup.h"

#include "game/ads/AdsManager.h"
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
        UIPopup::Hide();
        return;
    }
    UIPopup::Show();
    if (btnWatch) btnWatch->GetGameObject().SetActive(true);
    engine::Log::Debug("rainbow: active");
}

void RainbowPopup::Watch() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    engine::Handle<RainbowPopup> self(this);
    ads->ShowRewardedVideo([self] {
        if (RainbowPopup* popup = self.Get()) popup->Play();
    }, nullptr);
}

void RainbowPopup::Play() {
    Hide();
    if (song) LevelManager::Instance().PlayNewSong(song);
}

void RainbowPopup::Close() { Hide(); }

} // namespace game
