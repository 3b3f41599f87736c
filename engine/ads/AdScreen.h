#pragma once
// The device's ad layer: the one full-screen ad on screen (an interstitial, rewarded or
// app-open ad of either ad network) and the banner strip at the bottom of the screen. The ad
// networks present their ads here; the game's overlay draws what is presented; the engine
// steps it at the start of every frame (Engine.cpp).
//
// While a full-screen ad is on screen the app is suspended the way a phone suspends it: the
// engine broadcasts an app pause, freezes app time and game time (so the game's real-time
// calls, routines and unscaled tweens wait behind the ad), pauses every playing audio source
// and withholds pointer and keys from the game. The pointer it withheld is kept for the
// overlay (WithheldPointer) so that its close button can close the ad.
//
// An ad runs for `seconds` of real time. It ends watched when it reaches its end; closed
// early when the viewer closes it before (Close, or the viewer's closeAfterSeconds). The end
// is handled at the start of the next frame: the app is resumed first, then the network's
// `ended` callback runs (its reward and hidden events), so the game's resume handlers see the
// app come back before the ad reports that it closed. Main thread only.

#include "engine/core/SmallFunction.h"
#include "engine/core/Vector2.h"
#include "engine/time/Clock.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

class Input;

enum class AdFormat { Interstitial, Rewarded, AppOpen };
const char* AdFormatName(AdFormat format);

class AdScreen {
public:
    struct Presentation {
        std::string network; // who shows it, for logs and the overlay's small print
        AdFormat format = AdFormat::Interstitial;
        double seconds = 5; // real seconds from the first frame on screen to its end
        // The (simulated) viewer closes it early at this time; none: the ad runs to its end
        // unless Close is called (the desktop player's close button).
        std::optional<double> closeAfterSeconds;
        // Its first frame on screen, right after the app was suspended.
        std::function<void()> presented;
        // When it ends: watched is true when it ran to its end, false when closed early.
        std::function<void(bool watched)> ended;
    };

    // False (and nothing changes) while another full-screen ad is on screen.
    bool Present(Presentation presentation);
    bool IsShowing() const { return current_.has_value(); }
    // True only while the app is resumed at the end of a full-screen ad (inside that resume's
    // OnApplicationPause(false)): the return to the app is the ad's own, not the player's.
    bool ReturningFromAd() const { return returningFromAd_; }
    // Null when no full-screen ad is on screen.
    const Presentation* Current() const { return current_ ? &*current_ : nullptr; }
    double Elapsed() const { return NanosToSeconds(elapsed_); } // real seconds on screen
    double Remaining() const;                                   // real seconds until its end; 0 without an ad
    // The viewer closes the ad now; it ends at the start of the next frame. Nothing without an ad.
    void Close();

    // Full-screen ads of this format that went on screen since the engine started.
    int PresentedCount(AdFormat format) const { return presented_[static_cast<int>(format)]; }

    // The primary pointer of this frame as the game would have seen it, withheld from the game
    // while an ad is on screen; all false without an ad. A press held from the game into the
    // ad shows as held, never as going down.
    struct Pointer {
        bool wentDown = false;
        bool held = false;
        bool released = false;
        Vector2 position; // pixels
    };
    const Pointer& WithheldPointer() const { return pointer_; }

    // The banner strip: `network` shows it, anyone hides it.
    void ShowBanner(std::string network) { banner_ = std::move(network); }
    void HideBanner() { banner_.reset(); }
    bool IsBannerShown() const { return banner_.has_value(); }

    // Engine only: once per frame, after input and clocks have begun the frame. `suspend` is
    // called with true when an ad goes on screen and with false when it leaves, before its
    // `ended` callback runs.
    void BeginFrame(const Clock& realTime, Input& input, const std::function<void(bool)>& suspend);

private:
    void End(bool watched, const std::function<void(bool)>& suspend);

    std::optional<Presentation> current_;
    bool onScreen_ = false; // the suspension for current_ has begun
    bool closing_ = false;
    bool returningFromAd_ = false;
    Nanos elapsed_ = 0; // whole nanoseconds, so that an ad of n seconds ends on its frame
    int presented_[3] = {};
    Pointer pointer_;
    std::optional<std::string> banner_;
};

} // namespace engine
