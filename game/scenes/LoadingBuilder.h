#pragma once
// Builds the loading popup (game/catalogue/Loading.h) of a scene under its canvas, hidden: a
// panel with the title, the song's name, the progress bar and its percentage, a line for what
// went wrong, and the way out beside Retry. The menu's way out reads "Back", the level's
// "Home" (`wayOutKey`, a key of the string table). The scene registers it with its UIManager. Canvas units of the
// reference canvas.

#include "game/catalogue/Loading.h"
#include "game/scenes/UiFactory.h"

#include <string_view>

namespace game {

class LoadingBuilder {
public:
    static Loading& Build(UiFactory& ui, engine::GameObject& canvas, std::string_view wayOutKey);
};

} // namespace game
