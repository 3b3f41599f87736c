#pragma once
// Test helpers that press the UI the way a player does: through the hit-test path of the
// EventSystem, so a button covered by a popup, inactive or not interactable is not clicked.
// They work with any host that has Tap(screenPixels), Step(frames) and GetInput()
// (HeadlessHost): a tap takes two frames, pointer down in the first and up in the second.
// Main thread only.
//
//   EXPECT_TRUE(test::UiTest::ClickButton(host, "PlayButton"));

#include "engine/core/Vector2.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class Button;
}

namespace test {

class UiTest {
public:
    // The topmost active Button whose object is named `name`, in the active scene's canvases.
    static engine::Button* FindButton(std::string_view name);
    // The centre of a widget's drawn rectangle in screen pixels; none if it is not on a canvas.
    static std::optional<engine::Vector2> ScreenCenter(const engine::Component& widget);

    // Taps at a screen point; true when the tap clicked a widget.
    template <typename Host>
    static bool ClickAt(Host& host, engine::Vector2 screenPixels) {
        int64_t before = engine::EventSystem::ClickCount();
        host.Tap(screenPixels);
        host.Step(2);
        return engine::EventSystem::ClickCount() > before;
    }

    // Taps the centre of the named button; true when that button received the click. Logs
    // "ui: ..." and returns false when no such button is shown.
    template <typename Host>
    static bool ClickButton(Host& host, std::string_view name) {
        std::optional<Aim> aim = AimAt(name);
        if (!aim) return false;
        int64_t before = engine::EventSystem::ClickCount();
        host.Tap(aim->screenPixels);
        host.Step(2);
        return engine::EventSystem::ClickCount() > before && engine::EventSystem::LastClicked() == aim->button;
    }

    // A press that goes down at `from`, moves in a straight line to `to` over `frames` frames
    // (one step a frame, at least one) and comes up there in the frame after: a slow drag
    // over many frames, a flick over a few. Screen pixels; returns after the release frame.
    template <typename Host>
    static void Drag(Host& host, engine::Vector2 from, engine::Vector2 to, int frames) {
        engine::Input& input = host.GetInput();
        input.QueuePointerDown(from);
        host.Step();
        const int steps = frames < 1 ? 1 : frames;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            input.QueuePointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            host.Step();
        }
        input.QueuePointerUp(to);
        host.Step();
    }

private:
    struct Aim {
        engine::ObjectId button;
        engine::Vector2 screenPixels;
    };

    static std::optional<Aim> AimAt(std::string_view buttonName);
};

} // namespace test
