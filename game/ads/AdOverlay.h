#pragma once
// What the desktop game draws for the device's ad screen (engine::AdScreen), above everything
// else: while a full-screen ad is on screen, a card that promotes one of the game's own songs
// with a count-down of the ad's remaining real seconds and a close button (before the end a
// rewarded ad closes without its reward); while a banner is shown, a strip at the bottom of the
// screen. The engine keeps the game paused, muted and without input meanwhile; the close
// button is hit-tested here on the pointer the ad screen withheld from the game. Only a press
// that goes down on the close button once the ad has been on screen for kCloseGuardSeconds
// (real seconds), and is released on it, closes the ad: a press held from the game into the
// ad, one that lands where the button is about to appear, or the second tap of a double tap
// on the button that asked for the ad (Close may sit right where it was) does not.
//
// The scene builder gives it its widgets and the song names to promote (one per ad, in turn).
// It lives for the run: it survives scene loads, and a second one destroys its own object.
// Main thread only; Update runs every frame, also while an ad suspends the game.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"

#include <string>
#include <vector>

namespace engine {
class AdScreen;
class Canvas;
class GameObject;
class Text;
} // namespace engine

namespace game {

class AdOverlay : public engine::Component {
public:
    engine::Canvas* canvas = nullptr;
    engine::GameObject* card = nullptr;
    engine::Text* kind = nullptr;     // "Advertisement", "Rewarded video", ...
    engine::Text* headline = nullptr; // the promoted song's name
    engine::Text* countdown = nullptr;
    engine::GameObject* closeButton = nullptr;
    engine::Text* closeLabel = nullptr;
    engine::GameObject* banner = nullptr;
    std::vector<std::string> songs;

    // Real seconds from an ad's first frame on screen before a press can close it.
    static constexpr double kCloseGuardSeconds = 0.5;

    // The text of the count-down for an ad of this format with `remaining` real seconds left.
    static std::string CountdownText(bool rewarded, double remaining);
    // The close button's caption.
    static std::string CloseText(bool rewarded);

    const std::string& PromotedSong() const { return promoted_; }

    void Awake() override;
    void Update() override;

private:
    void ShowCard();
    void FollowPointer(engine::AdScreen& screen);
    bool OnCloseButton(engine::Vector2 screenPosition) const;

    static inline engine::Handle<AdOverlay> instance_;
    int adsSeen_ = 0;
    std::string promoted_;
    bool pressOnClose_ = false; // the pointer went down on the drawn close button, not yet up
};

} // namespace game
