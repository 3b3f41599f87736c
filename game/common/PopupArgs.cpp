/*
 * Stores popup arguments as variants and reads them back with checks on position and kind. The
 * typed Get relies on Find, while ToText accepts every kind and converts it.
 */
#include "game/common/PopupArgs.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace game {
namespace {

// In the order of the kinds of PopupArg::Value.
constexpr const char* kKindNames[] = {"text", "int", "float", "bool", "sprite"};
// Stops the build when a kind is added without a name, since variant indexes are used directly on
// the name array.
static_assert(std::size(kKindNames) == std::variant_size_v<PopupArg::Value>);

} // namespace

PopupArgs::PopupArgs(std::initializer_list<PopupArg> args) {
    values_.reserve(args.size());
    for (const PopupArg& arg : args) values_.push_back(arg.Get());
}

const PopupArg::Value* PopupArgs::Find(size_t index, size_t kind) const {
    if (index >= values_.size()) {
        engine::Log::Error("popup: argument {} is missing ({} given), wanted {}", index, values_.size(),
                           kKindNames[kind]);
        return nullptr;
    }
    const PopupArg::Value& value = values_[index];
    // Kinds must match exactly, with no conversion: asking for an int (1) where text (0) is stored
    // logs "is text, wanted int" and gives null.
    if (value.index() != kind) {
        engine::Log::Error("popup: argument {} is {}, wanted {}", index, kKindNames[value.index()], kKindNames[kind]);
        return nullptr;
    }
    return &value;
}

std::string PopupArgs::ToText(size_t index) const {
    if (index >= values_.size()) {
        engine::Log::Error("popup: argument {} is missing ({} given), wanted text", index, values_.size());
        return {};
    }
    // Each kind has its own overload, so a flag prints as "True" rather than as a number, and a
    // null sprite gives empty text.
    struct Visitor {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(int number) const { return fmt::format("{}", number); }
        std::string operator()(float number) const { return fmt::format("{}", number); }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(const engine::SpriteRef& sprite) const { return sprite ? sprite->path : std::string(); }
    };
    return std::visit(Visitor{}, values_[index]);
}

} // namespace game
