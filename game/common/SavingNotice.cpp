/*
 * Polls the store every frame and turns what it reports into popup lines, with damaged progress
 * going ahead of a saving problem. Each of the two messages has its own flag, which only the
 * popup's closing sets, so an attempt that finds no popup, or a busy one, is simply repeated on a
 * later frame.
 */
#include "game/common/SavingNotice.h"

#include "game/common/DateTime.h"
#include "game/common/NoticePopup.h"
#include "game/common/Strings.h"
#include "game/common/UIManager.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <optional>

namespace game {

void SavingNotice::Update() {
    engine::KeyValueStore& store = engine::Store();
    if (!damageTold_) {
        if (std::optional<engine::KeyValueStore::Recovery> recovery = store.LostProgress()) {
            Tell({std::string(Strings::Get(DamageTitleKey)), RecoveryForPlayer(*recovery), ""},
                 &SavingNotice::damageTold_);
            // Holds back the saving problem until the damage message is closed, even on frames
            // where Tell could show nothing.
            return;
        }
    }
    if (acknowledged_) return;
    std::string_view problem = store.SavingProblem();
    if (problem.empty()) return;
    Tell({std::string(Strings::Get(TitleKey)), std::string(Strings::Get(MeaningKey)), ReasonForPlayer(problem)},
         &SavingNotice::acknowledged_);
}

// `lines` must hold at least three texts, since they are moved out by index. `told` is a pointer
// to member, so one method can serve both flags.
void SavingNotice::Tell(std::vector<std::string> lines, bool SavingNotice::*told) {
    // Looked up, never created: a scene without popups shows nothing.
    UIManager* manager = engine::ActiveScene().FindObjectOfType<UIManager>();
    NoticePopup* popup = manager ? manager->GetPopup<NoticePopup>() : nullptr;
    if (!popup || popup->GetGameObject().ActiveInHierarchy()) return;
    popup = manager->ShowPopup<NoticePopup>({std::move(lines[0]), std::move(lines[1]), std::move(lines[2])});
    if (!popup) return;
    // The popup may outlive this component, so its callback goes through a handle and does nothing
    // once the notice is gone.
    engine::Handle<SavingNotice> self(this);
    popup->onClosed = [self, told] {
        if (SavingNotice* notice = self.Get()) notice->*told = true;
    };
}

// Matches case-sensitive fragments of the store's message, "full" first: "attempt to write a
// readonly database" gives the read-only text, and anything unmatched gives the general one.
std::string SavingNotice::ReasonForPlayer(std::string_view storeProblem) {
    if (storeProblem.find("full") != std::string_view::npos) return std::string(Strings::Get("saving.diskFull"));
    if (storeProblem.find("readonly") != std::string_view::npos ||
        storeProblem.find("read-only") != std::string_view::npos)
        return std::string(Strings::Get("saving.readOnly"));
    return std::string(Strings::Get("saving.unusable"));
}

std::string SavingNotice::RecoveryForPlayer(const engine::KeyValueStore::Recovery& recovery) {
    if (!recovery.restored) return std::string(Strings::Get("saving.notRestored"));
    // A backup's time comes from its file; a file of no known time says so.
    std::optional<DateTime> made;
    if (recovery.backupUnixSeconds > 0)
        made = DateTime::FromUtcTicks(DateTime::UnixEpochTicks + recovery.backupUnixSeconds * DateTime::TicksPerSecond);
    if (!made) return std::string(Strings::Get("saving.restored"));
    const DateTime::Parts at = made->Breakdown();
    return Strings::Format("saving.restoredAt", at.year, at.month, at.day, at.hour, at.minute);
}

} // namespace game
