/*
 * Drives the popup through three looks: loading, failed download and level that cannot start. Show
 * restores the first, UpdatePercent moves it along, and the two failure methods switch texts and
 * bring up the retry button. Each widget is tested before use, so a scene may leave some unset.
 */
#include "game/catalogue/Loading.h"

#include "game/common/Strings.h"

#include <cmath>

namespace game {

void Loading::Awake() {
    // The buttons call whatever onClick and onRetry are when they are pressed.
    if (backButton)
        backButton->onClick.AddListener([this] {
            if (onClick) onClick();
        });
    if (retryButton)
        retryButton->onClick.AddListener([this] {
            if (onRetry) onRetry();
        });
}

// With no argument the name is cleared, so a reused popup does not keep the previous song's name.
UIPopup* Loading::Init(const PopupArgs& param) {
    if (songName) songName->SetText(param.Empty() ? std::string() : param.ToText(0));
    return UIPopup::Init(param);
}

// Undoes whatever either failure look left behind, including the hidden bar and the visible retry
// button. A widget newly changed by a failure method needs its reset here.
void Loading::Show() {
    if (fill) fill->SetFillAmount(0);
    if (progressBar) progressBar->SetActive(true);
    if (title) title->SetText(Strings::Get("loading.title"));
    if (text) text->SetText(Strings::Format("common.percent", 0));
    if (message) message->SetText("");
    if (reason) reason->SetText("");
    if (retryButton) retryButton->GetGameObject().SetActive(false);
    UIPopup::Show();
}

// `f` is a fraction and is not clamped here: 0.125 becomes 12.5 and is shown as 13.
void Loading::UpdatePercent(float f) {
    if (fill) fill->SetFillAmount(f);
    // std::round takes halves away from zero.
    if (text) text->SetText(Strings::Format("common.percent", static_cast<long>(std::round(f * 100.0f))));
}

std::string_view Loading::FailureText(DownloadFailure why) {
    switch (why) {
    case DownloadFailure::NoConnection: return Strings::Get("loading.noConnection");
    case DownloadFailure::ServerError: return Strings::Get("loading.serverError");
    case DownloadFailure::NoSpace: return Strings::Get("loading.noSpace");
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

void Loading::ShowFailure(DownloadFailure why) {
    if (title) title->SetText(Strings::Get("loading.downloadFailed"));
    if (text) text->SetText("");
    if (message) message->SetText(FailureText(why));
    if (retryButton) retryButton->GetGameObject().SetActive(true);
}

void Loading::ShowLoadFailure(std::string_view why) {
    if (title) title->SetText(Strings::Get("loading.levelNotLoaded"));
    if (text) text->SetText("");
    if (progressBar) progressBar->SetActive(false);
    if (message) message->SetText("");
    if (reason) reason->SetText(why);
    if (retryButton) retryButton->GetGameObject().SetActive(true);
}

} // namespace game
