#pragma once
// Keeps the label on its object in the player's language: the text of `key` from the string
// table, set again in the first frame after the language changed (or when the object comes
// back, if it was hidden meanwhile). On the labels whose text is fixed (titles, captions);
// labels whose text a component fills (scores, counts) are filled again by that component when
// it next shows them. Main thread only.

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace game {

class LocalizedText : public engine::Component {
public:
    std::string key; // set by the scene builder

    // Sets the label's text in the current language now.
    void Apply();

    void OnEnable() override;
    void Update() override;

private:
    engine::Text* label_ = nullptr;
    uint32_t applied_ = 0; // Strings::Revision() of the text shown; 0 before the first
};

} // namespace game
