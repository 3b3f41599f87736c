#pragma once
// The mod row of the song menu: a horizontal recycling scroll list of ModItem tabs, one per
// mod of the song table, driving the song list (SongMenu). When it starts (once per menu
// scene) it marks the first song of the first mod owned, makes or restores today's "New Hot"
// list, fills the row and lists the first mod. A long mod name is shown on two lines, broken
// at the space nearest its middle, so that it stays readable on its tab. Tab widths are canvas
// units. Main thread only.

#include "game/catalogue/SongTable.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class RecyclingScrollList;
} // namespace engine

namespace game {

class SongMenu;

class ModMenu : public engine::Component {
public:
    static constexpr float TabWidth = 253; // canvas units

    // Set by the scene builder; the row is found on this object when not set.
    engine::RecyclingScrollList* scroll = nullptr;
    std::shared_ptr<SongTable> songTable;
    SongMenu* songMenu = nullptr;

    int32_t activeIndex = 0; // the chosen mod

    void Start() override;
    // Lists the songs of mod `index`; the chosen tab stays as it is.
    void LoadMod(int32_t index);
    float ScrollOnOnWidth(int index) const;
    void OnFill(int index, engine::GameObject& view);

    // The name as its tab shows it.
    static std::string TabCaption(std::string_view nameMod);

private:
    std::vector<std::string> captions_; // per mod, made when the row starts
};

} // namespace game
