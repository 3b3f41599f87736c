#pragma once
// Builds the scene "Menu": the backdrop, the diamond balance, the song list with its pages
// and difficulty choice, the loading popup, the popup manager and the ad facade.

namespace engine {
class Scene;
}

namespace game {

class MenuScene {
public:
    static void Build(engine::Scene& scene);
};

} // namespace game
