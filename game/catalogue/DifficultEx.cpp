/*
 * Answers every question about a difficulty from one constant table. The getters go through Find,
 * which turns the enum value into a row or null, and each getter supplies its own neutral answer
 * for null; FromName searches the same table the other way.
 */
#include "game/catalogue/DifficultEx.h"

#include "game/common/Strings.h"

#include <array>

namespace game {
namespace {

struct DifficultInfo {
    std::string_view name;
    std::string_view textKey; // the name the player reads
    int32_t score;
    engine::Color color;
};

// Rows must stand in the order of the enum values, because Find uses the value as the index and
// FromName casts the index back.
constexpr std::array<DifficultInfo, 3> kDifficults = {{
    {"Easy", "difficulty.easy", 1, {0.0f, 0.99f, 0.26f, 1.0f}},
    {"Normal", "difficulty.normal", 1, {0.98f, 0.27f, 0.87f, 1.0f}},
    {"Hard", "difficulty.hard", 1, {1.0f, 0.23f, 0.23f, 1.0f}},
}};

// The range check keeps a stored value such as 7 or -1 from reading outside the table; both give
// null.
const DifficultInfo* Find(DifficultType type) {
    auto index = static_cast<int32_t>(type);
    return index >= 0 && index < static_cast<int32_t>(kDifficults.size()) ? &kDifficults[static_cast<size_t>(index)]
                                                                          : nullptr;
}

} // namespace

int32_t DifficultEx::GetScore(DifficultType type) {
    const DifficultInfo* info = Find(type);
    return info ? info->score : 0;
}

engine::Color DifficultEx::GetColor(DifficultType type) {
    const DifficultInfo* info = Find(type);
    return info ? info->color : engine::Color::White();
}

std::string_view DifficultEx::GetName(DifficultType type) {
    const DifficultInfo* info = Find(type);
    return info ? info->name : std::string_view();
}

std::string_view DifficultEx::GetShownName(DifficultType type) {
    const DifficultInfo* info = Find(type);
    return info ? Strings::Get(info->textKey) : std::string_view();
}

std::optional<DifficultType> DifficultEx::FromName(std::string_view name) {
    for (size_t i = 0; i < kDifficults.size(); ++i)
        if (kDifficults[i].name == name) return static_cast<DifficultType>(i);
    return std::nullopt;
}

} // namespace game
