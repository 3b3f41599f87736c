#pragma once
// Tells the player, once a run, that their progress will not be saved (the store could not be
// opened, or a write failed: a folder that is no folder, a read-only folder, a full disk),
// instead of only a line in the log. Made by the start-up scene and kept across scene loads:
// each frame while the store reports a problem it makes sure the NoticePopup of the active
// scene (menu or level) shows it, until the player closes it with OK. Scenes without a
// NoticePopup show nothing. Main thread only.

#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace game {

class SavingNotice : public engine::Component {
public:
    void Update() override;


    // The store's reason in words for the player ("The disk is full.").
    static std::string ReasonForPlayer(std::string_view storeProblem);

    static constexpr std::string_view Title = "Progress not saved";
    static constexpr std::string_view Meaning = "Nothing you win this run will be kept.";

private:
    bool acknowledged_ = false;
};

} // namespace game
