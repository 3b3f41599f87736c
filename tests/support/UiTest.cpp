#include "engine/ui/UiTest.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonLocator.h"

namespace engine {

Button* UiTest::FindButton(std::string_view name) { return ButtonLocator::FindByName(name); }

std::optional<Vector2> UiTest::ScreenCenter(const Component& widget) { return ButtonLocator::ScreenCenter(widget); }

std::optional<UiTest::Aim> UiTest::AimAt(std::string_view buttonName) {
    Button* button = FindButton(buttonName);
    std::optional<Vector2> center = button ? ScreenCenter(*button) : std::nullopt;
    if (!center) {
        Log::Error("ui: no active button named \"{}\" on a canvas", buttonName);
        return std::nullopt;
    }
    return Aim{button->Id(), *center};
}

} // namespace engine
