#pragma once
// The dot row under a paged view: one dot per page, the current page's dot in the `choose`
// look, the others in the `unChoose` look. Dots are copies of the `image` template made under
// this object (a horizontal layout of the scene spaces them, or the pager places them). Main
// thread only.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {
class Image;
}

namespace game {

class DotPage : public engine::Component {
public:
    engine::PrefabRef image; // one dot: an object with an Image
    std::vector<engine::Image*> dots;
    engine::Color choose = engine::Color::White();
    engine::Color unChoose = engine::Color(1, 1, 1, 0.35f);
    engine::SpriteRef spriteChoose;
    engine::SpriteRef spriteUnChoose;
    float dotSpacing = 48; // canvas units between dot centres; the row is centred on this object

    void Add();
    void ChangePage(int index);
    void Clean();
};

} // namespace game
