#pragma once
// Small builders of UI objects for the scene builders: nodes with a rectangle, panels,
// labels, buttons and bars, dressed with the game's art ("Art/*.svg"). Positions and sizes
// are canvas units (1080 × 1920, y up), anchored at the parent's centre unless given.

#include "game/common/UIAnimation.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace engine {
class Canvas;
class Scene;
} // namespace engine

namespace game {

// What a label shows: a text of the string table by its key, kept in the player's language
// (Tr("menu.play")), or a text shown as it is (a song's name, a number, nothing yet).
struct UiText {
    UiText(const char* shown) : text(shown) {}
    UiText(std::string_view shown) : text(shown) {}
    UiText(const std::string& shown) : text(shown) {}

    std::string_view text; // the key when isKey
    bool isKey = false;
};

inline UiText Tr(std::string_view key) {
    UiText text(key);
    text.isKey = true;
    return text;
}

class UiFactory {
public:
    explicit UiFactory(engine::Scene& scene) : scene_(scene) {}

    // The scene's canvas (root of its UI), its labels as large as the player's text setting.
    engine::GameObject& Canvas(std::string name = "Canvas");
    engine::GameObject& Node(std::string name, engine::GameObject& parent, engine::Vector2 position,
                             engine::Vector2 size);
    // A node that covers its parent.
    engine::GameObject& FullScreen(std::string name, engine::GameObject& parent);
    engine::Image& Picture(std::string name, engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size,
                           std::string_view art, engine::Color color = engine::Color::White());
    // A dim backdrop that catches every tap behind a popup.
    engine::Image& Backdrop(engine::GameObject& parent, float alpha = 0.6f);
    engine::Image& Panel(std::string name, engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size);
    engine::Text& Label(std::string name, engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size,
                        UiText text, float fontSize, engine::Color color = engine::Color::White(),
                        engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);
    // A button with its picture and caption (Caption, at 0.42 of its height); clicks make the
    // click sound.
    engine::Button& MakeButton(std::string name, engine::GameObject& parent, engine::Vector2 position,
                               engine::Vector2 size, UiText caption, std::string_view art = "Art/button.svg");
    // The way out of a popup or page (Close, Back, Later): a red button that Escape or the
    // pad's B presses while it is on top.
    engine::Button& MakeCancelButton(std::string name, engine::GameObject& parent, engine::Vector2 position,
                                     engine::Vector2 size, UiText caption, std::string_view art = "Art/button-red.svg");
    // A caption over a button's face, clear of its rounded ends, shrunk to fit there when too
    // long; `iconRoom` canvas units of the face are left free for an icon, on the right when
    // positive, on the left when negative.
    engine::Text& Caption(engine::Button& button, std::string name, UiText text, float fontSize, float iconRoom = 0,
                          engine::Color color = engine::Color::White());
    // The title of a menu page (the song list, the shop): gold letters with a dark shadow on a
    // dark plate at the top of the screen, readable over any backdrop, the same on every page.
    engine::Text& PageTitle(engine::GameObject& page, UiText text);
    // The way back from a menu page, at the same place on every page.
    engine::Button& PageBackButton(std::string name, engine::GameObject& page);
    // A track with a fill image over it; returns the fill.
    engine::Image& Bar(std::string name, engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size,
                       engine::Color fillColor, engine::FillOrigin origin = engine::FillOrigin::Left);

    // A popup object of the scene that covers the canvas: a dim backdrop that catches taps
    // (none when backdropAlpha is 0), the popup component and its show and hide animation.
    // The caller builds its content and deactivates it.
    template <typename T>
    T& PopupRoot(engine::GameObject& canvas, std::string name, float backdropAlpha = 0.6f) {
        engine::GameObject& root = FullScreen(std::move(name), canvas);
        if (backdropAlpha > 0) Backdrop(root, backdropAlpha);
        T& popup = root.template AddComponent<T>();
        popup.isInScene = true;
        root.template AddComponent<UIAnimation>();
        return popup;
    }

    static engine::SpriteRef Art(std::string_view file, engine::Vector2 pixels = {256, 256},
                                 engine::SpriteBorder border = {});

private:
    engine::Scene& scene_;
};

} // namespace game
