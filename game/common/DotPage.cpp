/*
 * Grows, recolours and empties a row of page dots. The methods share `dots`, kept in page order,
 * so a dot's place in it is its page index.
 */
#include "game/common/DotPage.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void DotPage::Add() {
    BR_ASSERT(image != nullptr, "a dot row needs its dot template");
    engine::GameObject& dot = image->Instantiate(GetGameObject().GetScene(), &GetTransform());
    dot.SetActive(true);
    engine::Image* picture = dot.GetComponent<engine::Image>();
    BR_ASSERT(picture != nullptr, "the dot template carries an Image");
    // Each new dot shifts the earlier ones: at spacing 48, two dots sit at -24 and 24, three at
    // -48, 0 and 48.
    dots.push_back(picture);
    // Centre the row on this object.
    for (size_t i = 0; i < dots.size(); ++i)
        if (auto* rect = dots[i]->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(
                {(static_cast<float>(i) - static_cast<float>(dots.size() - 1) / 2) * dotSpacing, 0});
}

// An index outside the row leaves every dot in the unchosen look.
void DotPage::ChangePage(int index) {
    for (size_t i = 0; i < dots.size(); ++i) {
        const bool chosen = static_cast<int>(i) == index;
        dots[i]->SetColor(chosen ? choose : unChoose);
        // With no sprite set, the dot keeps its present picture and only the colour changes.
        if (const engine::SpriteRef& sprite = chosen ? spriteChoose : spriteUnChoose) dots[i]->SetSprite(sprite);
    }
}

void DotPage::Clean() {
    for (engine::Image* dot : dots) engine::Destroy(dot->GetGameObject());
    // ChangePage and Add go through these pointers, so none may outlast its dot.
    dots.clear();
}

} // namespace game
