/*
 * Finds where to tap: AimAt pairs a button's id with its screen centre, so that ClickButton can
 * check afterwards that this same button took the click.
 */
#include "support/UiTest.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonLocator.h"

namespace test {

engine::Button* UiTest::FindButton(std::string_view name) { return engine::ButtonLocator::FindByName(name); }

std::optional<engine::Vector2> UiTest::ScreenCenter(const engine::Component& widget) {
    return engine::ButtonLocator::ScreenCenter(widget);
}

std::optional<UiTest::Aim> UiTest::AimAt(std::string_view buttonName) {
    engine::Button* button = FindButton(buttonName);
    std::optional<engine::Vector2> center = button ? ScreenCenter(*button) : std::nullopt;
    // Covers both a button not found and one without a screen centre.
    if (!center) {
        engine::Log::Error("ui: no active button named \"{}\" on a canvas", buttonName);
        return std::nullopt;
    }
    return Aim{button->Id(), *center};
}

} // namespace test
