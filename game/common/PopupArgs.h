#pragma once
// The arguments of UIManager::ShowPopup: a list of values, each text, an integer, a float, a
// flag or a sprite, read by the popup's Init by position and type:
//
//   uiManager.ShowPopup<MainPopup>({song.name, DifficultType::Hard, heroIcon, enemyIcon});
//   UIPopup* MainPopup::Init(const PopupArgs& args) { auto difficult = args.Get<DifficultType>(1); ... }
//
// Enumerations travel as their integer value and are read back as any enumeration type.
// Doubles become floats and other integer types int. Reading an argument that is missing or of
// another kind writes "popup: ..." to the log and gives the type's default value (empty text,
// 0, false, no sprite), so a wrongly called popup opens with empty content instead of failing.
// Main thread only.

#include "engine/render/Sprite.h"

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace game {

class PopupArg {
public:
    // The order of the kinds is the order of their names in PopupArgs.cpp.
    using Value = std::variant<std::string, int, float, bool, engine::SpriteRef>;

    PopupArg(const char* text) : value_(std::string(text)) {}
    PopupArg(std::string text) : value_(std::move(text)) {}
    PopupArg(std::string_view text) : value_(std::string(text)) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) PopupArg(I number) : value_(static_cast<int>(number)) {}
    template <std::floating_point F>
    PopupArg(F number) : value_(static_cast<float>(number)) {}
    template <std::same_as<bool> B>
    PopupArg(B flag) : value_(flag) {}
    template <typename E>
    requires std::is_enum_v<E> PopupArg(E value) : value_(static_cast<int>(value)) {}
    PopupArg(engine::SpriteRef sprite) : value_(std::move(sprite)) {}

    const Value& Get() const { return value_; }

private:
    Value value_;
};

class PopupArgs {
public:
    PopupArgs() = default;
    PopupArgs(std::initializer_list<PopupArg> args);

    size_t Size() const { return values_.size(); }
    bool Empty() const { return values_.empty(); }

    // The argument at `index` as T: std::string, int, float, bool, engine::SpriteRef or an
    // enumeration (stored as int). Missing or of another kind: logged, T's default.
    template <typename T>
    T Get(size_t index) const {
        using Stored = std::conditional_t<std::is_enum_v<T>, int, T>;
        static_assert(KindOf<Stored>() < kKindCount, "a popup argument is text, int, float, bool or a sprite");
        const PopupArg::Value* value = Find(index, KindOf<Stored>());
        if (!value) return T{};
        if constexpr (std::is_enum_v<T>)
            return static_cast<T>(std::get<int>(*value));
        else
            return std::get<Stored>(*value);
    }

    // The argument at `index` as display text, whatever its kind (a sprite gives its path).
    // Missing: logged, empty.
    std::string ToText(size_t index) const;

private:
    static constexpr size_t kKindCount = std::variant_size_v<PopupArg::Value>;

    template <typename S, size_t I = 0>
    static constexpr size_t KindOf() {
        if constexpr (I == kKindCount)
            return kKindCount;
        else if constexpr (std::is_same_v<S, std::variant_alternative_t<I, PopupArg::Value>>)
            return I;
        else
            return KindOf<S, I + 1>();
    }

    // The value at `index` if it holds the kind `kind`; logs and gives null otherwise.
    const PopupArg::Value* Find(size_t index, size_t kind) const;

    std::vector<PopupArg::Value> values_;
};

} // namespace game
