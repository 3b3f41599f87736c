/*
 * Shows the popup through UIManager and reports a null result as false.
 */
#include "game/progress/FreeDiamondsPopup.h"

#include "game/common/UIManager.h"

namespace game {

bool FreeDiamondsPopup::Offer() { return UIManager::Instance().ShowPopup<FreeDiamondsPopup>() != nullptr; }

} // namespace game
