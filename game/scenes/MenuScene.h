#pragma once
// Builds the scene "Menu": the world behind the menu (camera, backdrop, the hero model in the
// current character and weapon), the diamond balance, the main menu with its buttons, the
// song list, the settings, rate, daily reward, lucky wheel and rainbow offer popups, the song
// loading popup, the start-up loading screen, the popup manager, the ad facade and the menu
// controller.
//
// Each main-menu button that opens a popup is built interactable only when the scene
// registers that popup; the others are shown dimmed.

namespace engine {
class Scene;
}

namespace game {

class MenuScene {
public:
    static void Build(engine::Scene& scene);
};

} // namespace game
