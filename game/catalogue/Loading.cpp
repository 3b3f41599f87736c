#include "game/catalogue/Loading.h"

#include <cmath>
#include <fmt/format.h>

namespace game {

void Loading::Awake() {
    // The back button calls whatever onClick is when it is pressed.
    if (backButton)
        backButton->onClick.AddListener([this] {
            if (onClick) onClick();
        });
}

void Loading::Show() {
    if (fill) fill->SetFillAmount(0);
    if (text) text->SetText("0%");
    if (message) message->SetText("");
    UIPopup::Show();
}

void Loading::UpdatePercent(float f) {
    if (fill) fill->SetFillAmount(f);
    // std::round takes halves away from zero.
    if (text) text->SetText(fmt::format("{}%", static_cast<long>(std::round(f * 100.0f))));
}

void Loading::ShowFailure(const std::string& reason) {
    if (message) message->SetText("Download failed: " + reason);
}

} // namespace game
