#pragma once
// What the first menu of a run should do at once: play the song named on the command line
// (`--song NAME --difficulty D`), or, on a new installation, the tutorial. Set by the app once
// its host exists and before the first frame; taken by the menu once.

#include "game/catalogue/DifficultType.h"

#include <optional>
#include <string>

namespace game {

struct StartRequest {
    std::string songName; // a display name (nameSong) or an asset name
    DifficultType difficulty = DifficultType::Easy;
};

// The request waiting for the first menu of the run, if any. It lives as long as the run: a
// new host starts with none.
std::optional<StartRequest>& PendingStartRequest();

} // namespace game
