#pragma once
// Builds the world of a level into a scene: the main camera, the road with its four lanes,
// the arrow and burst templates with the arrow manager, the hero with its sensor and effects,
// the praise and count-down sprites, the drag hint, the opponent and the stage prop, in the
// colours of a StageLook (sky, road tint, stage lights and their beams; the backdrop is the
// "Gameplay" scene builder's). The
// level controller (GameManager) is made by the "Gameplay" scene builder and is handed the
// pointers of the returned Stage; the UI is that builder's too.
//
// World layout (world units; x right, y up, z down the road, the hero's line at z = 0):
// lane points at x = -3, -1, 1, 3, ArrowHeight above the road and LaneZ up the road (the
// content generator's play rules assume these lanes); the hero runs on z = 0 between
// HeroClamp; the opponent and the stage prop stand beyond the lane points; the camera looks
// down the road from behind and above the hero, so in a portrait window the four lanes, the
// hero and the opponent are on screen.
//
// Contacts: the hero's sensor stands on the line of the hero's nearest lane (Character), and
// an arrow's trigger volume is 2 × ArrowHalfWidth across, the sensor 2 × SensorHalfWidth, so
// the sensor overlaps every arrow of its own lane and, with lanes 2 units apart, leaves a
// whole unit between itself and the arrows of the next lane: wherever the hero stands between
// the clamps, exactly one lane's arrows can strike or kill it.
//
// Steering: HeroSpeed makes a drag of 1080 × 0.74 pixels (on any screen width, scaled) cross
// the whole road, and a quick third-of-the-screen flick cross one lane in 0.2 s.
//
// It also registers the component types of the game's models and of custom stages
// (ModelComponents, StageComponents). Main thread only, as a scene is built.

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <array>
#include <vector>

namespace game {

class ArrowManager;
class Buc;
class Character;
class Enemy;
class FloatText;
class Road;
struct StageLook;

struct Stage {
    ArrowManager* arrowManager = nullptr;
    Character* character = nullptr;
    Enemy* enemy = nullptr;
    Road* road = nullptr;
    Buc* buc = nullptr;
    engine::Camera* camera = nullptr;
    engine::SpriteRenderer* prepareSr = nullptr; // count-down image, inactive until shown
    engine::GameObject* textDrag = nullptr;      // "drag to play" hint
    FloatText* floatText = nullptr;
    std::vector<engine::SpriteRef> prepareSprite; // count-down images 3, 2, 1, GO
};

class StageBuilder {
public:
    static constexpr std::array<float, 4> LaneX{-3, -1, 1, 3};
    static constexpr float LaneZ = 30;
    static constexpr float ArrowHeight = 1;
    static constexpr float ArrowHalfWidth = 0.5f;
    static constexpr float SensorHalfWidth = 0.5f;
    static constexpr float HeroSpeed = 0.15f;
    static constexpr float HeroClamp = 3;

    static Stage Build(engine::Scene& scene, const StageLook& look);
};

} // namespace game
