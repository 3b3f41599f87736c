#pragma once
// What the level navigation asks of the menu: hide its hero model while a song loads and show
// it again when the loading is cancelled. The menu's controller implements it and registers
// itself while it lives (CurrentInstance<MenuHero>); with no menu, nothing happens.

namespace game {

class MenuHero {
public:
    virtual ~MenuHero() = default;
    virtual void HideCharacter() = 0;
    virtual void ShowCharacter() = 0;
};

} // namespace game
