#pragma once
// How a level's stage looks for the mod its song was started from: the backdrop pictures it
// is drawn from (names below "Backgrounds/"), the sky (the camera's clear colour, seen where
// the backdrop does not reach), the road's tint (multiplies the asphalt texture), the two
// stage lights (the booth's spark colours, left and right), the light beams sweeping out from
// the booth (alpha 0: no beams), the booth's picture, and the opponent: its figure (an art set
// of the figure rig, Figure) and its picture on the progress bar. Every mod has its look in the
// data asset "Stage Looks"; its "default" look serves songs of no mod (the tutorial). A song
// that brings a custom stage of its own stands its props in its mod's look.
//
// Data asset shape (content/README.md):
//   { "default": { "backdrops": ["city-night", "forest"], "sky": "#0f0a1f", "road": "#ffffff",
//                  "lights": ["#c24af5", "#00d6ff"], "beam": "#00000000", "booth": "Art/buc.svg",
//                  "opponent": "Art/opponent", "opponentIcon": "Art/icon-opponent-default.svg" },
//     "mods": { "Starter Beats": { ...the same fields... }, ... } }
// Colours are "#rrggbb" or "#rrggbbaa"; "booth", "opponent" and "opponentIcon" are resource
// paths (optional: the plain look's). A file that is missing or malformed is logged and the
// plain look of Plain() is used. Read once per level, as its scene is built; main thread only.

#include "engine/core/Color.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct StageLook {
    static constexpr const char* ResourcePath = "Stage Looks";

    std::vector<std::string> backdrops; // drawn from at random when there are several
    engine::Color sky;
    engine::Color road = engine::Color::White();
    std::array<engine::Color, 2> lights{engine::Color::White(), engine::Color::White()}; // left, right
    engine::Color beam = engine::Color::Clear();
    std::string booth = "Art/buc.svg";                          // 512 x 512
    std::string opponent = "Art/opponent";                      // art set of the figure rig
    std::string opponentIcon = "Art/icon-opponent-default.svg"; // 128 x 128

    bool operator==(const StageLook&) const = default;
    bool HasBeams() const { return beam.a > 0; }

    // Every built-in backdrop, a dark violet sky, the bare road and white lights.
    static StageLook Plain();
    // One look of the data asset; none (logged, naming `where`) when a field is missing or wrong.
    static std::optional<StageLook> FromJson(const nlohmann::json& value, std::string_view where);
    // "#rrggbb" or "#rrggbbaa"; none for anything else.
    static std::optional<engine::Color> ParseColor(std::string_view text);

    // The look of a level started from the mod `nameMod` (empty: none), read from the data
    // asset at `resourcePath`.
    static StageLook ForLevel(std::string_view nameMod, std::string_view resourcePath = ResourcePath);
};

} // namespace game
