#include "engine/ui/FocusNavigator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScroller.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// A widget beside the way the focus goes counts this many times its sideways distance.
constexpr float kSidewaysWeight = 3;

// The sideways gap between two spans, 0 when they overlap.
float Gap(float aStart, float aLength, float bStart, float bLength) {
    if (bStart > aStart + aLength) return bStart - (aStart + aLength);
    if (aStart > bStart + bLength) return aStart - (bStart + bLength);
    return 0;
}

// The first scroller on the widget's object or above it, below its canvas.
FocusScroller* ScrollerOf(const Selectable& widget) {
    for (const Transform* t = &widget.GetTransform(); t; t = t->Parent()) {
        const GameObject& object = t->GetGameObject();
        if (object.GetComponent<Canvas>()) break;
        for (const auto& component : object.Components())
            if (auto* scroller = dynamic_cast<FocusScroller*>(component.get())) return scroller;
    }
    return nullptr;
}

// The widget's rectangle in canvas units, on the canvas above it.
std::optional<Rect> CanvasRectOf(const Selectable& widget) {
    const auto* rect = widget.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->CanvasRect();
}

} // namespace

Selectable* FocusNavigator::Focused() const { return focused_.Get(); }

void FocusNavigator::Focus(Selectable& widget) {
    shown_ = true;
    SetFocus(&widget, true);
}

FocusNavigator::Move FocusNavigator::ReadMove(const Input& input, Vector2& side) {
    if (input.KeyWentDown(Key::Tab)) return Move::Next;
    if (input.KeyWentDown(Key::BackTab)) return Move::Previous;
    // Screen directions, y down.
    const StickPush push = input.StickPushed();
    if (input.KeyWentDown(Key::Left) || input.PadWentDown(PadButton::Left) || push == StickPush::Left)
        side = {-1, 0};
    else if (input.KeyWentDown(Key::Right) || input.PadWentDown(PadButton::Right) || push == StickPush::Right)
        side = {1, 0};
    else if (input.KeyWentDown(Key::Up) || input.PadWentDown(PadButton::Up) || push == StickPush::Up)
        side = {0, -1};
    else if (input.KeyWentDown(Key::Down) || input.PadWentDown(PadButton::Down) || push == StickPush::Down)
        side = {0, 1};
    else
        return Move::None;
    return Move::Side;
}

void FocusNavigator::Update(const Input& input, const std::vector<Canvas*>& canvases) {
    if (input.PointerWentDown()) shown_ = false;
    if (input.KeyWentDown(Key::Escape) || input.PadWentDown(PadButton::B)) PressCancel(canvases);

    Vector2 side;
    const Move move = ReadMove(input, side);
    const bool submit = input.KeyWentDown(Key::Return) || input.PadWentDown(PadButton::A);
    if (move == Move::None && !submit) {
        if (shown_) KeepInReach(canvases);
        return;
    }
    Collect(canvases);
    if (!FindCandidate(focused_.Get())) Recover();
    if (!shown_) {
        // The first key shows where the focus is; it moves or presses nothing yet.
        shown_ = focused_.Get() != nullptr;
        if (shown_) SetFocus(focused_.Get(), true);
        return;
    }
    if (move != Move::None) MoveBy(move, side, canvases);
    if (submit)
        if (Selectable* widget = focused_.Get(); widget && widget->IsInteractable()) Press(*widget);
}

void FocusNavigator::KeepInReach(const std::vector<Canvas*>& canvases) {
    Selectable* focused = focused_.Get();
    if (focused && focused->IsInteractable() && focused->Focusable()) {
        const auto* rect = focused->GetComponent<RectTransform>();
        const Canvas* canvas = focused->GetGameObject().GetComponentInParent<Canvas>();
        if (rect && canvas && events_.WidgetAt(canvas->CanvasToScreen(rect->CanvasRect().Center())) == focused) return;
    }
    Collect(canvases);
    Recover();
    // Nothing to stand on (a level's play screen): the frame goes until the next key, rather
    // than the widgets being looked for in every frame.
    if (candidates_.empty()) shown_ = false;
}

void FocusNavigator::Collect(const std::vector<Canvas*>& canvases) {
    candidates_.clear();
    for (Canvas* canvas : canvases) {
        for (const Canvas::DrawItem& item : canvas->BuildDrawList()) {
            Selectable* widget = item.selectable;
            if (!widget || !widget->IsInteractable() || !widget->Focusable()) continue;
            const Vector2 topLeft = canvas->CanvasToScreen({item.rect.x, item.rect.y + item.rect.height});
            const Vector2 bottomRight = canvas->CanvasToScreen({item.rect.x + item.rect.width, item.rect.y});
            candidates_.push_back(
                {widget, {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y}});
        }
    }
    // Hit tests rebuild the canvases' draw lists: only once the items are copied.
    std::erase_if(candidates_, [this](const Candidate& c) { return !IsReachable(c); });
    SortInScreenOrder();
}

bool FocusNavigator::IsReachable(const Candidate& candidate) {
    return candidate.screen.width > 0 && candidate.screen.height > 0 &&
           events_.WidgetAt(candidate.Center()) == candidate.widget;
}

void FocusNavigator::SortInScreenOrder() {
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Center().y < b.Center().y; });
    // Rows: a widget whose centre is within half the height of a row's first widget below
    // that widget's centre stands in its row; each row runs from the left.
    for (size_t start = 0; start < candidates_.size();) {
        const Candidate& first = candidates_[start];
        size_t end = start + 1;
        while (end < candidates_.size() && candidates_[end].Center().y - first.Center().y < first.screen.height * 0.5f)
            ++end;
        std::stable_sort(candidates_.begin() + static_cast<std::ptrdiff_t>(start),
                         candidates_.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Candidate& a, const Candidate& b) { return a.Center().x < b.Center().x; });
        start = end;
    }
}

const FocusNavigator::Candidate* FocusNavigator::FindCandidate(const Selectable* widget) const {
    if (!widget) return nullptr;
    for (const Candidate& candidate : candidates_)
        if (candidate.widget == widget) return &candidate;
    return nullptr;
}

const FocusNavigator::Candidate* FocusNavigator::Nearest(const Candidate& from, Vector2 side) const {
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    const Vector2 origin = from.Center();
    for (const Candidate& candidate : candidates_) {
        if (candidate.widget == from.widget) continue;
        const Vector2 delta = candidate.Center() - origin;
        const float along = delta.x * side.x + delta.y * side.y;
        // Only what lies beyond the focused widget's edge on that side: a neighbour in the same
        // row a little higher is not "up".
        const float halfExtent = side.x != 0 ? from.screen.width * 0.5f : from.screen.height * 0.5f;
        if (along <= halfExtent) continue;
        const float sideways = side.x != 0
                                   ? Gap(from.screen.y, from.screen.height, candidate.screen.y, candidate.screen.height)
                                   : Gap(from.screen.x, from.screen.width, candidate.screen.x, candidate.screen.width);
        const float score = along + kSidewaysWeight * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = &candidate;
        }
    }
    return best;
}

void FocusNavigator::MoveBy(Move move, Vector2 side, const std::vector<Canvas*>& canvases) {
    if (candidates_.empty()) return;
    const Candidate* from = FindCandidate(focused_.Get());
    if (!from) {
        SetFocus(candidates_.front().widget, true);
        return;
    }
    const auto index = static_cast<size_t>(from - candidates_.data());
    const size_t count = candidates_.size();
    if (move == Move::Next)
        SetFocus(candidates_[(index + 1) % count].widget, true);
    else if (move == Move::Previous)
        SetFocus(candidates_[(index + count - 1) % count].widget, true);
    else
        MoveToSide(*from, side, canvases);
}

void FocusNavigator::MoveToSide(const Candidate& from, Vector2 side, const std::vector<Canvas*>& canvases) {
    Selectable* widget = from.widget;
    const Candidate* pick = Nearest(from, side);
    FocusScroller* scroller = ScrollerOf(*widget);
    // Inside a scrolling container the focus stays in it while it can scroll on: the widgets
    // beyond its edge come into sight first.
    if (scroller && (!pick || ScrollerOf(*pick->widget) != scroller) && scroller->ScrollToward({side.x, -side.y})) {
        Collect(canvases);
        const Candidate* moved = FindCandidate(widget);
        const Candidate* next = moved ? Nearest(*moved, side) : nullptr;
        if (next && ScrollerOf(*next->widget) == scroller)
            SetFocus(next->widget, true);
        else if (!moved)
            Recover();
        return;
    }
    if (pick) SetFocus(pick->widget, true);
}

void FocusNavigator::SetFocus(Selectable* widget, bool reveal) {
    focused_ = widget;
    if (!widget || !reveal) return;
    if (FocusScroller* scroller = ScrollerOf(*widget))
        if (std::optional<Rect> rect = CanvasRectOf(*widget)) scroller->ScrollToShow(*rect);
}

void FocusNavigator::Recover() {
    // The widget that went out of reach is kept to come back to.
    Selectable* lost = focused_.Get();
    const FocusScroller* container = lost ? ScrollerOf(*lost) : nullptr;
    if (lost) {
        if (leftCount_ == static_cast<int>(left_.size())) {
            std::move(left_.begin() + 1, left_.end(), left_.begin());
            --leftCount_;
        }
        left_[static_cast<size_t>(leftCount_++)] = lost;
    }
    focused_.Reset();
    for (int i = leftCount_ - 1; i >= 0; --i) {
        Selectable* earlier = left_[static_cast<size_t>(i)].Get();
        if (!earlier || earlier == focused_.Get()) continue;
        if (FindCandidate(earlier)) {
            // Back where it was: what it left in between is forgotten.
            leftCount_ = i;
            SetFocus(earlier, true);
            return;
        }
    }
    // Gone for good: forget the widgets that no longer exist.
    int kept = 0;
    for (int i = 0; i < leftCount_; ++i)
        if (left_[static_cast<size_t>(i)].Get()) left_[static_cast<size_t>(kept++)] = left_[static_cast<size_t>(i)];
    leftCount_ = kept;
    // A widget that scrolled away (a page turned) leaves the focus in its container.
    if (container)
        for (const Candidate& candidate : candidates_)
            if (ScrollerOf(*candidate.widget) == container) {
                SetFocus(candidate.widget, true);
                return;
            }
    if (!candidates_.empty()) SetFocus(candidates_.front().widget, true);
}

void FocusNavigator::PressCancel(const std::vector<Canvas*>& canvases) {
    // The topmost cancel widget a tap could reach: canvases from the top, each from its last
    // drawn object back.
    cancels_.clear();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        std::span<const Canvas::DrawItem> items = (*canvas)->BuildDrawList();
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            if (Selectable* widget = item->selectable; widget && widget->IsCancel() && widget->IsInteractable())
                cancels_.push_back({widget, (*canvas)->CanvasToScreen(item->rect.Center())});
    }
    // Hit tests rebuild the draw lists: only once the widgets are copied.
    for (const auto& [widget, center] : cancels_) {
        if (events_.WidgetAt(center) != widget) continue;
        Press(*widget);
        return;
    }
}

void FocusNavigator::Press(Selectable& widget) { EventSystem::PressByKey(widget); }

} // namespace engine
