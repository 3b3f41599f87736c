#pragma once
// What each difficulty means outside the level's timing: points per struck arrow (the level
// controller's score increment), the colour of its label (song menu, level HUD) and its
// name, in data and logs and in the player's language. Values outside Easy..Hard give 0
// points, white and no name.

#include "game/catalogue/DifficultType.h"

#include "engine/core/Color.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

class DifficultEx {
public:
    static int32_t GetScore(DifficultType type);
    static engine::Color GetColor(DifficultType type);

    // "Easy", "Normal", "Hard"; empty for other values.
    static std::string_view GetName(DifficultType type);
    // The name in the player's language (Strings); empty for other values.
    static std::string_view GetShownName(DifficultType type);
    // The type named exactly (case-sensitive), or nullopt.
    static std::optional<DifficultType> FromName(std::string_view name);
};

} // namespace game
