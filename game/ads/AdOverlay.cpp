/*
 * Shows the engine's current ad as a card with a countdown and a close button, and switches the
 * banner on and off. Each frame Update reads the AdScreen service, shows or hides the card to
 * match, and passes the pointer on to decide whether a tap closes the ad. One instance lives
 * across scenes, and it alone acts on the service.
 */
#include "game/ads/AdOverlay.h"

#include "game/common/Strings.h"

#include "engine/ads/AdScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace game {

std::string AdOverlay::CountdownText(bool rewarded, double remaining) {
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only once the time is up.
    const int seconds = static_cast<int>(std::ceil(remaining));
    return Strings::Format(rewarded ? "ad.rewardIn" : "ad.endsIn", seconds);
}

std::string AdOverlay::CloseText(bool rewarded) {
    return std::string(Strings::Get(rewarded ? "ad.closeWithoutReward" : "common.close"));
}

void AdOverlay::Awake() {
    // A later copy destroys its own object and returns before it can replace the live instance.
    if (AdOverlay* live = instance_.Get(); live && live != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(GetGameObject());
    if (card) card->SetActive(false);
    if (banner) banner->SetActive(false);
}

void AdOverlay::Update() {
    if (instance_.Get() != this) return;
    engine::AdScreen* screen = engine::Service<engine::AdScreen>::TryGet();
    if (banner) banner->SetActive(screen && screen->IsBannerShown());
    const bool showing = screen && screen->Current();
    // Acting only on a change runs ShowCard once as the card appears, not every frame.
    if (card && card->ActiveSelf() != showing) {
        card->SetActive(showing);
        if (showing) ShowCard();
    }
    if (!showing) return;
    const bool rewarded = screen->Current()->format == engine::AdFormat::Rewarded;
    if (countdown) countdown->SetText(CountdownText(rewarded, screen->Remaining()));
    FollowPointer(*screen);
}

void AdOverlay::ShowCard() {
    const engine::AdScreen::Presentation& ad = *engine::Service<engine::AdScreen>::Get().Current();
    // Takes the songs in turn: with three songs, the fifth ad (adsSeen_ 4) shows index 1.
    promoted_ = songs.empty() ? "beatroad" : songs[static_cast<size_t>(adsSeen_) % songs.size()];
    ++adsSeen_;
    pressOnClose_ = false;
    const bool rewarded = ad.format == engine::AdFormat::Rewarded;
    if (headline) headline->SetText(promoted_);
    if (kind) kind->SetText(Strings::Get(rewarded ? "ad.rewardedVideo" : "ad.advertisement"));
    if (closeLabel) closeLabel->SetText(CloseText(rewarded));
}

void AdOverlay::FollowPointer(engine::AdScreen& screen) {
    if (!canvas || !closeButton) return;
    const engine::AdScreen::Pointer& pointer = screen.WithheldPointer();
    // The ad screen counts its time from the first frame the card was up, so past the guard the
    // button has been drawn for a while.
    const bool closable = screen.Elapsed() >= kCloseGuardSeconds;
    // A frame folds its pointer events together: released and held again means an earlier
    // press ended (where is not known) before a new one went down.
    if (pointer.released && pointer.wentDown && pointer.held) pressOnClose_ = false;
    // A press made before the guard ends doesn't count, even if released after it. Setting this
    // before the release test lets a tap within one frame close the ad.
    if (pointer.wentDown) pressOnClose_ = closable && OnCloseButton(pointer.position);
    if (!pointer.released || pointer.held) return;
    const bool closes = pressOnClose_ && OnCloseButton(pointer.position);
    pressOnClose_ = false;
    if (closes) screen.Close();
}

bool AdOverlay::OnCloseButton(engine::Vector2 screenPosition) const {
    const engine::Canvas::DrawItem* hit = canvas->Raycast(canvas->ScreenToCanvas(screenPosition));
    // A hit on something inside the button, such as its label, counts as the button.
    return hit && hit->object && hit->object->GetTransform().IsChildOf(closeButton->GetTransform());
}

} // namespace game
