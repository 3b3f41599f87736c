/*
 * Fills the notice's three labels from its arguments, skipping those the scene left unset, before
 * the base Init runs.
 */
#include "game/common/NoticePopup.h"

namespace game {

UIPopup* NoticePopup::Init(const PopupArgs& param) {
    if (title) title->SetText(param.ToText(0));
    if (meaning) meaning->SetText(param.ToText(1));
    if (reason) reason->SetText(param.ToText(2));
    return UIPopup::Init(param);
}

void NoticePopup::Close() {
    Hide();
    if (onClosed) onClosed();
}

} // namespace game
