#pragma once
// Tells the player, once a run, what the store could not do for them, instead of only a line
// in the log: that their saved progress was damaged and has been restored from a backup (and
// from when), or could not be restored; and that their progress will not be saved (the store
// could not be opened, or a write failed: a folder that is no folder, a read-only folder, a
// full disk). Made by the start-up scene and kept across scene loads: each frame while there is
// something untold it makes sure the NoticePopup of the active scene (menu or level) shows it,
// the damage first, until the player closes it with OK. Scenes without a NoticePopup show
// nothing. Main thread only.

#include "engine/core/Component.h"
#include "engine/store/KeyValueStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class SavingNotice : public engine::Component {
public:
    void Update() override;

    bool Acknowledged() const { return acknowledged_; }

    // The store's reason in words for the player ("The disk is full.").
    static std::string ReasonForPlayer(std::string_view storeProblem);
    // The one line on damaged progress: restored as it was when the backup was made (local
    // date and time of the wall clock's zone), or lost.
    static std::string RecoveryForPlayer(const engine::KeyValueStore::Recovery& recovery);

    // Keys of the string table.
    static constexpr std::string_view TitleKey = "saving.title";
    static constexpr std::string_view MeaningKey = "saving.meaning";
    static constexpr std::string_view DamageTitleKey = "saving.damageTitle";

private:
    // Shows `lines` in the active scene's NoticePopup unless it is up already; `told` becomes
    // true when the player closes it.
    void Tell(std::vector<std::string> lines, bool SavingNotice::*told);

    bool damageTold_ = false;
    bool acknowledged_ = false;
};

} // namespace game
