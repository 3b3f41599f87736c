#pragma once
// The popup that sends the player to the game's page in the store. The rate button opens
// `linkApp` with the platform's address opener; closing the popup shows an interstitial ad.
// `linkApp` comes from the deployment setting "linkApp" (set by the scene builder); only
// addresses of the schemes in AllowedSchemes are handed to the platform, anything else is
// logged and ignored, since the opener would hand a file or program address to the system as
// readily as a web page. A link that cannot be opened says so with a short notice (Toast).
// Main thread only.

#include "game/common/UIPopup.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

class RatePopup : public UIPopup {
public:
    static constexpr std::string_view LinkSetting = "linkApp";
    static constexpr std::string_view DefaultLink = "market://details?id=com.beatroad.game";
    static constexpr std::array<std::string_view, 4> AllowedSchemes{"https", "http", "market", "itms-apps"};

    std::string linkApp{DefaultLink};

    // Opens linkApp; false when it was refused or the platform could not open it.
    bool OnRateClick();
    void Hide() override;

    static bool IsAllowedLink(std::string_view link);

private:
    bool OpenLink() const;
};

} // namespace game
