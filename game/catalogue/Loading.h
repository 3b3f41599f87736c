#pragma once
// The loading popup: the song's name, a progress bar and its percentage while the song's
// assets are made ready, a back button that cancels (through onClick), and, when a download
// fails, a title and a message that say so in a player's words with a retry button beside
// Back (through onRetry). Argument of Init: [0] the song's name. The level shows it too, for a
// song whose assets are in place but do not load: its title says the level cannot start, the
// message why, with Retry beside Home and no bar.

#include "game/catalogue/DownloadFailure.h"
#include "game/common/UIPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/SmallFunction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace game {

class Loading : public UIPopup {
public:
    // Set by the scene.
    engine::Image* fill = nullptr;
    engine::GameObject* progressBar = nullptr; // the bar's track, with the fill
    engine::Text* title = nullptr;             // "Loading", or "Download failed"
    engine::Text* songName = nullptr;
    engine::Text* text = nullptr;    // the percentage
    engine::Text* message = nullptr; // empty while all goes well
    engine::Text* reason = nullptr;  // where the bar stands: why a level cannot start
    engine::Button* backButton = nullptr;
    engine::Button* retryButton = nullptr; // shown after a failure
    engine::Action onClick;
    engine::Action onRetry;

    void InitBack(engine::Action action) { onClick = std::move(action); }
    void InitRetry(engine::Action action) { onRetry = std::move(action); }
    UIPopup* Init(const PopupArgs& param) override;
    void Show() override;
    void Hide() override { UIPopup::Hide(); }
    // The bar's fill and "<f × 100 rounded>%".
    void UpdatePercent(float f);
    // The title says "Download failed", the message why; Retry shows beside Back.
    void ShowFailure(DownloadFailure why);
    // The level cannot start: `why` in a player's words where the bar stood; Retry beside the
    // way out.
    void ShowLoadFailure(std::string_view why);
    static std::string_view FailureText(DownloadFailure why);

    void Awake() override;
};

} // namespace game
