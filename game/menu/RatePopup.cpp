/*
 * Opens the game's store page from a configured link. OnRateClick goes through OpenLink, which
 * checks the link before passing it to the platform, and turns a failure into a notice.
 */
#include "game/menu/RatePopup.h"

#include "game/ads/AdsManager.h"
#include "game/common/Strings.h"
#include "game/common/Toast.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

#include <algorithm>
#include <cctype>

namespace game {

bool RatePopup::IsAllowedLink(std::string_view link) {
    const size_t colon = link.find(':');
    // A scheme with nothing after it, such as "https:", is refused too.
    if (colon == std::string_view::npos || colon + 1 == link.size()) return false;
    std::string scheme(link.substr(0, colon));
    // Lower-cased so that "HTTPS" matches the list; the unsigned char parameter matters because
    // tolower is undefined for negative values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool known = std::find(AllowedSchemes.begin(), AllowedSchemes.end(), scheme) != AllowedSchemes.end();
    // Accepts 0x21 to 0x7e, so a space, a control character or a non-ASCII byte refuses the link.
    const bool printable = std::all_of(link.begin(), link.end(), [](unsigned char c) { return c > ' ' && c < 0x7f; });
    return known && printable;
}

bool RatePopup::OnRateClick() {
    const bool opened = OpenLink();
    if (!opened) Toast::Show(Strings::Get("toast.storePageNotOpened"));
    return opened;
}

bool RatePopup::OpenLink() const {
    if (!IsAllowedLink(linkApp)) {
        engine::Log::Error("rate: \"{}\" is not a web or store address; not opened", linkApp);
        return false;
    }
    engine::UrlOpener* opener = engine::GetUrlOpener();
    if (!opener) {
        engine::Log::Error("rate: this platform cannot open addresses");
        return false;
    }
    return opener->Open(linkApp);
}

void RatePopup::Hide() {
    UIPopup::Hide();
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(nullptr);
}

} // namespace game
