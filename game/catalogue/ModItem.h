#pragma once
// One tab of the song menu's mod row: the mod's name, a mark and a name colour for the chosen
// tab, and what choosing it does. Tab views are recycled by the row, so Init fills a view for
// a mod each time it comes into sight. CurrentItem is the tab view shown as chosen; at most
// one is. A tab that cannot be chosen (the last mod, not yet open) is shown dimmed and never
// marked; a tap on it answers "Coming soon" (Toast).
// Main thread only.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"

#include <string_view>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace game {

class ModItem : public engine::Component {
public:
    // Set by the scene builder.
    engine::Button* button = nullptr;
    engine::Text* nameText = nullptr;
    engine::GameObject* check = nullptr; // the mark of the chosen tab
    engine::Color enable = engine::Color::White();
    engine::Color disable = engine::Color::White();

    engine::Action onClick; // what choosing this tab does; may be empty

    // The tab view shown as chosen, or null (none yet, or it was destroyed).
    static ModItem* CurrentItem() { return currentItem_.Get(); }

    void Init(std::string_view nameMod, engine::Action click, bool active, bool canInteract);
    void Select();
    void UnSelect();
    // Unselects the chosen tab, if any, and clears CurrentItem.
    static void UnClick();

    void Start() override;

private:
    void MakeChosen();

    static inline engine::Handle<ModItem> currentItem_;
};

} // namespace game
