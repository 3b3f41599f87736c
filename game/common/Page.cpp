/*
 * Walks the children in order and places them on a grid.
 */
#include "game/common/Page.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void Page::SortChild() {
    BR_ASSERT(row >= 1, "a page needs at least one item per row");
    engine::Transform& transform = GetTransform();
    float x = start.x;
    float y = start.y;
    for (int i = 0; i < transform.ChildCount(); ++i) {
        // True for child 0 too: with start.y 0 and space.y -100, the rows lie at -100, -200 and so
        // on.
        if (i % row == 0) {
            x = start.x;
            y += space.y;
        }
        if (auto* rect = transform.GetChild(i)->GetGameObject().GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({x, y});
        // A child without a RectTransform still uses up its cell.
        x += space.x;
    }
}

} // namespace game
