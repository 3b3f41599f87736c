/*
 * Checks which addresses the rating popup hands to the system's opener. OnRateClick opens an
 * accepted address unchanged and returns true; a refused one is logged, not opened, and returns
 * false.
 */
#include "game/menu/RatePopup.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Built anew for each address, so the host's list of opened addresses holds that click's result
// alone.
struct RateFixture {
    engine::HeadlessHost host;
    RatePopup& popup = host.GetScene().CreateObject("Rate").AddComponent<RatePopup>();
};

TEST(RatePopupTest, WebAndStoreAddressesAreOpenedAsTheyStand) {
    // The scheme is matched without regard to case, yet the address is passed on as written,
    // capitals included.
    for (const char* link : {"market://details?id=com.beatroad.game", "https://play.example.com/store/apps/beatroad",
                             "HTTP://example.com/rate", "itms-apps://apps.example.com/app/id123"}) {
        SCOPED_TRACE(link);
        RateFixture f;
        f.popup.linkApp = link;
        EXPECT_TRUE(f.popup.OnRateClick());
        EXPECT_EQ(f.host.Urls().Opened(), (std::vector<std::string>{link}));
    }
}

// The setting reaches the system's opener, which would start a program or open a local file
// as readily as a web page.
TEST(RatePopupTest, OtherAddressesAreLoggedAndNeverOpened) {
    // A known scheme is not enough: "https:" with nothing behind it is refused, and so is an
    // address with a space or a line break in it.
    for (const char* link : {"", "file:///etc/passwd", "javascript:alert(1)", "https:", "details?id=x",
                             "https://example.com/a b", "https://example.com/\n--flag", "smb://host/share"}) {
        SCOPED_TRACE(link);
        RateFixture f;
        f.popup.linkApp = link;
        engine::LogCapture log;
        EXPECT_FALSE(f.popup.OnRateClick());
        EXPECT_TRUE(f.host.Urls().Opened().empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "rate: "));
    }
}

} // namespace
} // namespace game
