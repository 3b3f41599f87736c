/*
 * Sets a label from the string table and remembers the table's revision, so that OnEnable and
 * Update look the text up again only when that number has changed.
 */
#include "game/common/LocalizedText.h"

#include "game/common/Strings.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void LocalizedText::Apply() {
    if (!label_) label_ = GetGameObject().GetComponent<engine::Text>();
    BR_ASSERT(label_ != nullptr, "LocalizedText sits on an object with a Text");
    Strings& strings = Strings::Instance();
    label_->SetText(strings.Text(key));
    // Without this, Update would set the text again every frame.
    applied_ = strings.Revision();
}

void LocalizedText::OnEnable() {
    if (applied_ != Strings::Instance().Revision()) Apply();
}

void LocalizedText::Update() {
    if (applied_ != Strings::Instance().Revision()) Apply();
}

} // namespace game
