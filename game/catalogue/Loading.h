#pragma once
// The loading popup: a progress bar and its percentage while a song's assets are made ready,
// a back button that cancels (through onClick), and a message line that says why a download
// failed. Reused by the level for its own loading progress.

#include "game/common/UIPopup.h"

#include "engine/core/SmallFunction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class Loading : public UIPopup {
public:
    // Set by the scene.
    engine::Image* fill = nullptr;
    engine::Text* text = nullptr;
    engine::Text* message = nullptr;  // empty while all goes well
    engine::Button* backButton = nullptr;
    engine::Action onClick;

    void InitBack(engine::Action action) { onClick = std::move(action); }
    UIPopup* Init(const PopupArgs& param) override { return UIPopup::Init(param); }
    void Show() override;
    void Hide() override { UIPopup::Hide(); }
    // The bar's fill and "<f × 100 rounded>%".
    void UpdatePercent(float f);
    // "Download failed: <reason>"; the back button stays usable.
    void ShowFailure(const std::string& reason);

    void Awake() override;
};

} // namespace game
