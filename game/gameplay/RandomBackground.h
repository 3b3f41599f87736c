#pragma once
// The backdrop behind a level: on its first frame it shows one picture drawn at random from
// `texture` (built-in sprites under "Backgrounds/"), then every frame it keeps its x and y and
// moves its z from range.x at the start of the song to range.y at its end, by the level's
// RatioSongPlayed held to 0..1; with reduced motion (read when it starts) it stays at range.x.
// World units. An empty `texture` list is logged and leaves the renderer's sprite as it was.
// Sits beside a SpriteRenderer; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"

#include <string>
#include <vector>

namespace game {

class GameManager;

class RandomBackground : public engine::Component {
public:
    static constexpr const char* Folder = "Backgrounds/";

    std::vector<std::string> texture;        // picture names, e.g. "forest" for "Backgrounds/forest.svg"
    engine::Vector2 range{60, 40};           // depth at the start and at the end of the song
    engine::Handle<GameManager> level;       // set by the scene
    engine::Vector2 pictureSize{1080, 1920}; // sprite pixels the picture is drawn at

    // The depth at a fraction of the song (held to 0..1).
    float DepthAt(float ratioSongPlayed) const;

    void Start() override;
    void Update() override;

private:
    bool standsStill_ = false; // reduced motion
};

} // namespace game
