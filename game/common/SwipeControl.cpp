/*
 * Lays pages side by side on a strip and moves the strip so that the current page sits at its rest
 * position. Initialize comes first, then AddNewPage for each page. A press starts the Drag
 * routine, which follows the pointer and on release hands over to Glide; SwipeToPage enters at
 * Glide directly. Both routines write the strip's position, so whichever takes over stops the
 * other.
 */
#include "game/common/SwipeControl.h"

#include "game/common/DotPage.h"
#include "game/common/Page.h"
#include "game/common/Timer.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace game {

void SwipeControl::Initialize() {
    _pagePositions.clear();
    pages.clear();
    lengthPage = 0;
    // The rest position is read only once. On a later call the strip may be scrolled to another
    // page, and reading it again would shift every target by that much.
    if (!isInit) {
        BR_ASSERT(rectTransform != nullptr, "a pager needs its strip");
        _initialPosition = rectTransform->AnchoredPosition();
        isInit = true;
    }
}

Page& SwipeControl::AddNewPage() {
    BR_ASSERT(isInit, "Initialize the pager before adding pages");
    BR_ASSERT(pageSample != nullptr && content != nullptr, "a pager needs its page template and content");
    engine::GameObject& clone = pageSample->Instantiate(GetGameObject().GetScene(), &content->GetTransform());
    clone.SetActive(true);
    auto* frame = clone.GetComponent<engine::RectTransform>();
    Page* page = clone.GetComponent<Page>();
    BR_ASSERT(frame != nullptr && page != nullptr, "the page template carries a RectTransform and a Page");
    const float width = frame->SizeDelta().x;
    const float y = frame->AnchoredPosition().y;
    // Pages are spaced by the template's width plus the gap: with width 600 and space 40, the
    // third page (lengthPage 2) lies at x = 1280. lengthPage must therefore grow only after the
    // position is taken.
    const float x = (width + space) * static_cast<float>(lengthPage);
    frame->SetAnchoredPosition({x, y});
    AddPagePosition({x, 0});
    pages.push_back(page);
    if (dotPage) dotPage->Add();
    ++lengthPage;
    return *page;
}

Page& SwipeControl::GetPageAt(int index) const {
    BR_ASSERT(index >= 0 && index < static_cast<int>(pages.size()), "no page at that index");
    return *pages[static_cast<size_t>(index)];
}

// Jumps without a glide and without raising onPageSelected, so listeners such as the dots are not
// told by this call.
void SwipeControl::GotoPage(int index) {
    _currentPageIndex = index;
    rectTransform->SetAnchoredPosition(TargetOf(index));
}

// Only the sign of side.x matters. False means nothing moved: no horizontal direction, or already
// at the first or last page on that side.
bool SwipeControl::ScrollToward(engine::Vector2 side) {
    const int next = _currentPageIndex + (side.x > 0 ? 1 : side.x < 0 ? -1 : 0);
    if (next == _currentPageIndex || next < 0 || next >= PageCount()) return false;
    SwipeToPage(next);
    return true;
}

void SwipeControl::SwipeToPage(int index) {
    if (index == _currentPageIndex) return;
    // A drag still running would otherwise keep moving the strip and, on release, start a glide of
    // its own.
    engine::StopRoutine(_draggingRoutine);
    engine::StopRoutine(_centeringRoutine);
    _currentPageIndex = index;
    StartGlide();
    engine::Log::Info("Slide");
}

// Destroys only the children that carry a Page, leaving other content of the strip. The page lists
// and lengthPage are reset by Initialize, so call it before adding pages again, or the new ones
// are placed after the old.
void SwipeControl::Clean() {
    if (dotPage) dotPage->Clean();
    if (!content) return;
    engine::Transform& strip = content->GetTransform();
    for (int i = 0; i < strip.ChildCount(); ++i)
        if (strip.GetChild(i)->GetGameObject().GetComponent<Page>())
            engine::Destroy(strip.GetChild(i)->GetGameObject());
}

void SwipeControl::Start() {
    if (dotPage)
        onPageSelected.AddListener([dots = engine::Handle<DotPage>(dotPage)](int index) {
            if (DotPage* d = dots.Get()) d->ChangePage(index);
        });
    engine::Handle<SwipeControl> self(this);
    // The first selection is announced at the end of the frame rather than now, so listeners added
    // later in this frame still hear it.
    Timer::AtEndOfFrame(
        [self] {
            if (SwipeControl* pager = self.Get()) pager->onPageSelected.Invoke(pager->_currentPageIndex);
        },
        false, this);
}

void SwipeControl::Update() {
    // The lock only keeps new drags from starting; one already under way goes on to its release.
    if (!isLock && engine::GetInput().PointerWentDown()) {
        engine::StopRoutine(_draggingRoutine);
        _draggingRoutine = engine::StartRoutine(*this, Drag());
    }
}

// The strip moves opposite to the page: with a rest x of 0 and a page at 1280, the target is
// -1280. An index outside the pages, as in an empty pager, gives the rest position.
engine::Vector2 SwipeControl::TargetOf(int page) const {
    const engine::Vector2 position =
        page >= 0 && page < PageCount() ? _pagePositions[static_cast<size_t>(page)] : engine::Vector2{};
    return {_initialPosition.x - position.x, _initialPosition.y - position.y};
}

// Converts the pointer from screen to canvas units, in which the strip is positioned; on a scaled
// canvas raw pixels would make the strip run ahead of the pointer or lag behind it.
float SwipeControl::RelativePointerX() const {
    const engine::Vector2 screen = engine::GetInput().PointerPosition();
    const auto* canvas = GetGameObject().GetComponentInParent<engine::Canvas>();
    const float canvasX = canvas ? canvas->ScreenToCanvas(screen).x : screen.x;
    return parent ? canvasX - parent->CanvasRect().Center().x : canvasX;
}

void SwipeControl::StartGlide() {
    engine::StopRoutine(_centeringRoutine);
    _centeringRoutine = engine::StartRoutine(*this, Glide(_currentPageIndex));
}

engine::Routine SwipeControl::Drag() {
    const double pressedAt = engine::Time().RealtimeSinceStartup();
    const float beginX = engine::GetInput().PointerPosition().x;
    // Keeps the gap between strip and pointer so that the strip does not jump to the pointer. With
    // the strip at -640 and the pointer at 100 the offset is -740; moving the pointer to 40 puts
    // the strip at -700, the same 60 to the left.
    const float offsetX = rectTransform->AnchoredPosition().x - RelativePointerX();
    engine::StopRoutine(_centeringRoutine);
    while (true) {
        const engine::Input& input = engine::GetInput();
        if (input.PointerReleased()) {
            const double held = engine::Time().RealtimeSinceStartup() - pressedAt;
            const float moved = input.PointerPosition().x - beginX;
            // A flick must be both quick and long enough, measured as a share of the screen width
            // so that it feels alike at any resolution. It turns one page at most, and moving
            // right goes to the earlier page. A slower drag leaves the index as it was, however
            // far it went, and the strip glides back.
            if (held < kMinGestureSeconds && std::abs(moved) / input.ScreenSize().x > kFlickScreenShare) {
                if (moved > 0 && _currentPageIndex > 0) --_currentPageIndex;
                if (moved < 0 && _currentPageIndex < PageCount() - 1) ++_currentPageIndex;
            }
            // Runs after a plain tap too, so onPageSelected can be raised again for the page
            // already shown.
            StartGlide();
            co_return;
        }
        // A press that has not gone past the drag threshold is still a tap of a slot: the strip
        // stands still until it is a drag, then catches up with the pointer.
        if (engine::EventSystem::PressIsDrag())
            rectTransform->SetAnchoredPosition({RelativePointerX() + offsetX, _initialPosition.y});
        co_await engine::WaitNextFrame();
    }
}

engine::Routine SwipeControl::Glide(int page) {
    // Listeners hear of the page as the glide begins, not when the strip arrives.
    onPageSelected.Invoke(page);
    const engine::Vector2 target = TargetOf(page);
    while (true) {
        const engine::Vector2 at = rectTransform->AnchoredPosition();
        // Covers a share of the remaining way each frame: from 0 to -640 with t = 0.25 the strip
        // goes to -160, then -280. The clamp keeps a long frame from overshooting, and unscaled
        // time keeps the glide moving when game time is slowed or stopped.
        const float t = std::clamp(engine::Time().UnscaledDeltaTime() * kGlideRate, 0.0f, 1.0f);
        const engine::Vector2 next{at.x + (target.x - at.x) * t, at.y + (target.y - at.y) * t};
        // Steps that shrink in proportion would only creep up on the target, so the strip is set
        // exactly on it once the next step comes close enough.
        if (std::hypot(target.x - next.x, target.y - next.y) <= kSnapDistance) {
            rectTransform->SetAnchoredPosition(target);
            break;
        }
        rectTransform->SetAnchoredPosition(next);
        co_await engine::WaitNextFrame();
    }
    co_await engine::WaitNextFrame();
}

} // namespace game
