#pragma once
// A horizontal pager: pages are copies of `pageSample` laid side by side on a strip
// (`rectTransform`), the player drags the strip with the pointer, and on release it glides to
// a page. The strip follows the pointer once the press is a drag (engine::EventSystem's drag
// threshold), so a tap on a page's button does not nudge it, and a drag never clicks the
// button it started on. A flick quicker than 300 ms and longer than a tenth of the screen width turns one
// page; any other release glides back to the current page. The glide closes
// clamp01(frame seconds × 10) of the gap each frame and snaps once within 2 units.
//
// Positions are anchored positions in canvas units. Clocks: the gesture time is real time, the
// glide steps by the real frame delta, so the pager works while the game's time scale is 0.
// Build order: Initialize, then AddNewPage per page; Clean, Initialize and AddNewPage rebuild.
//
// Keys and gamepads: the pager is the focus frame's FocusScroller (engine/ui): moving the
// frame left or right past the edge of the page in sight turns to the page beside it.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/SmallFunction.h"
#include "engine/core/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/ui/FocusScroller.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

class DotPage;
class Page;

class SwipeControl : public engine::Component, public engine::FocusScroller {
public:
    static constexpr double kMinGestureSeconds = 0.3; // minGestureTime
    static constexpr float kFlickScreenShare = 0.1f;  // of the screen width
    static constexpr float kGlideRate = 10;           // per second
    static constexpr float kSnapDistance = 2;         // canvas units

    engine::RectTransform* parent = nullptr;        // frame the pointer is measured in
    engine::RectTransform* rectTransform = nullptr; // the strip that moves
    int _currentPageIndex = 0;
    engine::UiEvent<int> onPageSelected;   // the page index whenever a glide starts, and once at start
    bool isLock = false;                   // presses do not start a drag
    engine::PrefabRef pageSample;          // one page; carries a Page
    engine::GameObject* content = nullptr; // parent of the pages
    float space = 0;                       // gap between two pages
    DotPage* dotPage = nullptr;
    int lengthPage = 0;
    bool isInit = false;
    std::vector<Page*> pages;

    void Initialize();
    Page& AddNewPage();
    void AddPagePosition(engine::Vector2 position) { _pagePositions.push_back(position); }
    Page& GetPageAt(int index) const;
    int PageCount() const { return static_cast<int>(_pagePositions.size()); }
    void GotoPage(int index);
    void SwipeToPage(int index);
    void Clean();

    // Pages are shown whole: nothing to scroll for a widget on the page in sight.
    void ScrollToShow(const engine::Rect&) override {}
    bool ScrollToward(engine::Vector2 side) override;

    void Start() override;
    void Update() override;

private:
    engine::Routine Drag();
    engine::Routine Glide(int page);
    void StartGlide();
    float RelativePointerX() const;
    engine::Vector2 TargetOf(int page) const;

    engine::Vector2 _initialPosition;
    std::vector<engine::Vector2> _pagePositions;
    engine::RoutineHandle _centeringRoutine;
    engine::RoutineHandle _draggingRoutine;
};

} // namespace game
