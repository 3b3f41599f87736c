/*
 * Takes one ad at a time through waiting, on screen and ended. Present only stores the ad; the
 * next BeginFrame suspends the app and starts the ad's time, and later ones add real time until
 * End clears the state and reports back.
 */
#include "engine/ads/AdScreen.h"

#include "engine/input/Input.h"

namespace engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app-open";
    }
    return "?";
}

bool AdScreen::Present(Presentation presentation) {
    if (current_) return false;
    current_ = std::move(presentation);
    onScreen_ = false;
    closing_ = false;
    elapsed_ = 0;
    return true;
}

double AdScreen::Remaining() const {
    if (!current_) return 0;
    const double left = current_->seconds - Elapsed();
    return left > 0 ? left : 0;
}

void AdScreen::Close() {
    if (current_) closing_ = true;
}

void AdScreen::BeginFrame(const Clock& realTime, Input& input, const std::function<void(bool)>& suspend) {
    pointer_ = {};
    if (!current_) return;
    // Copied before Withhold, which takes the pointer from the game.
    pointer_ = {input.PointerWentDown(), input.PointerHeld(), input.PointerReleased(), input.PointerPosition()};
    input.Withhold();
    if (!onScreen_) {
        // The first frame on screen: the ad's time starts now, not when it was asked for.
        onScreen_ = true;
        ++presented_[static_cast<int>(current_->format)];
        suspend(true);
        if (current_->presented) current_->presented();
        return;
    }
    elapsed_ += realTime.FrameDelta();
    const bool atEnd = elapsed_ >= SecondsToNanos(current_->seconds);
    // Reaching the end wins over a Close in the same frame: atEnd is passed on, so the ad still
    // counts as watched.
    if (closing_ || atEnd) return End(atEnd, suspend);
    if (current_->closeAfterSeconds && elapsed_ >= SecondsToNanos(*current_->closeAfterSeconds)) End(false, suspend);
}

void AdScreen::End(bool watched, const std::function<void(bool)>& suspend) {
    // Moved out before reset destroys it. With the state cleared first, a handler run by suspend
    // or ended can already Present the next ad.
    std::function<void(bool)> ended = std::move(current_->ended);
    current_.reset();
    onScreen_ = false;
    closing_ = false;
    returningFromAd_ = true;
    suspend(false);
    returningFromAd_ = false;
    if (ended) ended(watched);
}

} // namespace engine
