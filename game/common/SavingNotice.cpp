#include "game/common/SavingNotice.h"

#include "game/common/NoticePopup.h"
#include "game/common/UIManager.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace game {

void SavingNotice::Update() {
    if (acknowledged_) return;
    std::string_view problem = engine::Store().SavingProblem();
    if (problem.empty()) return;
    // Looked up, never created: a scene without popups shows nothing.
    UIManager* manager = engine::ActiveScene().FindObjectOfType<UIManager>();
    NoticePopup* popup = manager ? manager->GetPopup<NoticePopup>() : nullptr;
    if (!popup || popup->GetGameObject().ActiveInHierarchy()) return;
    popup = manager->ShowPopup<NoticePopup>({std::string(Title), std::string(Meaning), ReasonForPlayer(problem)});
    if (!popup) return;
    engine::Handle<SavingNotice> self(this);
    popup->onClosed = [self] {
        if (SavingNotice* notice = self.Get()) notice->acknowledged_ = true;
    };
}

std::string SavingNotice::ReasonForPlayer(std::string_view storeProblem) {
    if (storeProblem.find("full") != std::string_view::npos) return "The disk is full.";
    if (storeProblem.find("readonly") != std::string_view::npos || storeProblem.find("read-only") != std::string_view::npos)
        return "The save folder is read-only.";
    return "The save folder cannot be used.";
}

} // namespace game
