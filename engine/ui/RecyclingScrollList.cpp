#include "engine/ui/RecyclingScrollList.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kStopSpeed = 1.0f;       // canvas units per second: slower flings stop
constexpr float kSettleDistance = 0.5f;  // canvas units from the end: the spring snaps to it
constexpr float kSettleSpeed = 10.0f;    // canvas units per second: ... when this slow
constexpr float kVelocityFollow = 20.0f; // per second: how fast the drag speed follows the pointer

// Critically damped spring towards `target` (Game Programming Gems 4, 1.10): moves `current`
// and `velocity` by one step of `dt` seconds with the smoothing time `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    const float omega = 2.0f / std::max(smoothTime, 1e-4f);
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

} // namespace

void RecyclingScrollList::SetItemCount(int count) {
    BR_ASSERT(count >= 0, "a scroll list cannot hold a negative number of items");
    BR_ASSERT(count == 0 || (axis == Axis::Vertical ? bool(itemHeight) : bool(itemWidth)),
              "a scroll list needs the size callback of its axis before it takes items");
    itemCount_ = count;
    starts_.resize(static_cast<size_t>(count) + 1);
    float start = 0;
    for (int i = 0; i < count; ++i) {
        starts_[static_cast<size_t>(i)] = start;
        start += ItemSize(i) + spacing;
    }
    starts_[static_cast<size_t>(count)] = start;
    position_ = 0;
    velocity_ = 0;
    dragging_ = false;
    pressed_ = false;
    Layout(true);
}

void RecyclingScrollList::RefillVisible() { Layout(true); }

void RecyclingScrollList::SetPosition(float position) {
    position_ = std::clamp(position, 0.0f, MaxPosition());
    velocity_ = 0;
    Layout(false);
}

float RecyclingScrollList::ItemSize(int index) {
    const float size = axis == Axis::Vertical ? itemHeight(index) : itemWidth(index);
    return std::max(size, 0.0f);
}

float RecyclingScrollList::ContentLength() const {
    return itemCount_ > 0 ? starts_[static_cast<size_t>(itemCount_)] - spacing : 0.0f;
}

float RecyclingScrollList::ViewportLength() const {
    const auto* rect = GetComponent<RectTransform>();
    if (!rect) return 0;
    const Vector2 size = rect->ComputePlacement().layout.Size();
    return axis == Axis::Vertical ? size.y : size.x;
}

float RecyclingScrollList::MaxPosition() const { return std::max(0.0f, ContentLength() - ViewportLength()); }

float RecyclingScrollList::ItemStart(int index) const {
    BR_ASSERT(index >= 0 && index < itemCount_, "item index outside the scroll list");
    return starts_[static_cast<size_t>(index)];
}

GameObject* RecyclingScrollList::ViewAt(int index) const {
    for (const LiveView& live : live_)
        if (live.index == index) return live.view;
    return nullptr;
}

float RecyclingScrollList::Overshoot() const { return position_ - std::clamp(position_, 0.0f, MaxPosition()); }

void RecyclingScrollList::Update() {
    const float dt = Time().UnscaledDeltaTime();
    ReadInput();
    if (!dragging_) Glide(dt);
    Layout(false);
    RaiseSettle();
}

void RecyclingScrollList::RaiseSettle() {
    if (dragging_) movedByPointer_ = true;
    if (!movedByPointer_ || pressed_ || velocity_ != 0 || Overshoot() != 0) return;
    movedByPointer_ = false;
    if (onSettle) onSettle();
}

int RecyclingScrollList::ItemAtCenter() const {
    if (itemCount_ == 0) return -1;
    const float middle = position_ + ViewportLength() * 0.5f;
    const auto begin = starts_.begin(), end = starts_.begin() + itemCount_;
    const int index = static_cast<int>(std::upper_bound(begin, end, middle) - begin) - 1;
    return std::clamp(index, 0, itemCount_ - 1);
}

float RecyclingScrollList::AxisScale() const {
    const auto* rect = GetComponent<RectTransform>();
    const Vector2 scale = rect ? rect->ComputePlacement().scale : Vector2{1, 1};
    const float along = axis == Axis::Vertical ? scale.y : scale.x;
    return along != 0 ? along : 1;
}

void RecyclingScrollList::ScrollToShow(const Rect& canvasRect) {
    const auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Rect view = rect->CanvasRect();
    const float scale = AxisScale();
    float shift = 0; // canvas units the content must move towards its end (up, or left)
    if (axis == Axis::Vertical) {
        if (canvasRect.y + canvasRect.height > view.y + view.height)
            shift = (view.y + view.height) - (canvasRect.y + canvasRect.height);
        else if (canvasRect.y < view.y)
            shift = view.y - canvasRect.y;
    } else {
        if (canvasRect.x < view.x)
            shift = -(view.x - canvasRect.x);
        else if (canvasRect.x + canvasRect.width > view.x + view.width)
            shift = (canvasRect.x + canvasRect.width) - (view.x + view.width);
    }
    if (shift != 0) SetPosition(position_ + shift / scale);
}

bool RecyclingScrollList::ScrollToward(Vector2 side) {
    const float towardEnd = axis == Axis::Vertical ? -side.y : side.x;
    if (towardEnd == 0 || itemCount_ == 0) return false;
    const float before = std::clamp(position_, 0.0f, MaxPosition());
    const float viewEnd = before + ViewportLength();
    float target = before;
    if (towardEnd > 0) {
        // The first item that ends past the viewport comes wholly into sight at its end.
        for (int i = 0; i < itemCount_; ++i) {
            const float itemEnd = starts_[static_cast<size_t>(i) + 1] - spacing;
            if (itemEnd > viewEnd + kSettleDistance) {
                target = itemEnd - ViewportLength();
                break;
            }
        }
    } else {
        // The last item that starts before the viewport comes wholly into sight at its start.
        for (int i = itemCount_ - 1; i >= 0; --i) {
            if (starts_[static_cast<size_t>(i)] < before - kSettleDistance) {
                target = starts_[static_cast<size_t>(i)];
                break;
            }
        }
    }
    SetPosition(target);
    return position_ != before;
}

void RecyclingScrollList::ReadInput() {
    if (!Service<Input>::Has()) return;
    const Input& input = GetInput();
    EventSystem* events = EventSystem::Current();
    const float dt = Time().UnscaledDeltaTime();
    if (input.PointerWentDown() && events && IsUnderList(events->HitAt(input.PointerPosition())))
        if (Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>())
            StartPress(*canvas, input.PointerPosition());
    if (pressed_ && !canvas_) pressed_ = dragging_ = false; // its canvas went away mid-press
    if (pressed_) Drag(input.PointerPosition(), input.PointerHeld(), dt);
    if (pressed_ && !input.PointerHeld()) {
        pressed_ = false;
        dragging_ = false; // the speed of the drag carries on as a fling
    }
    const Vector2 wheel = input.WheelDelta();
    const float notches = axis == Axis::Vertical ? wheel.y : (wheel.x != 0 ? -wheel.x : wheel.y);
    if (notches != 0 && !pressed_ && events && IsUnderList(events->HitAt(input.PointerPosition()))) {
        // Wheel up (away from the user) goes back towards the start; never past an end.
        position_ = std::clamp(std::clamp(position_, 0.0f, MaxPosition()) - notches * wheelStep, 0.0f, MaxPosition());
        velocity_ = 0;
    }
}

bool RecyclingScrollList::IsUnderList(const GameObject* hit) const {
    for (const Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        if (t == &GetTransform()) return true;
    return false;
}

void RecyclingScrollList::StartPress(Canvas& canvas, Vector2 screenPixels) {
    canvas_ = &canvas;
    pressed_ = true;
    dragging_ = false;
    pressTravel_ = 0;
    lastPointer_ = screenPixels;
    velocity_ = 0; // a press catches a fling
}

float RecyclingScrollList::AlongAxis(Vector2 canvasDelta) const {
    const auto* rect = GetComponent<RectTransform>();
    const Vector2 scale = rect ? rect->ComputePlacement().scale : Vector2{1, 1};
    // Content follows the finger: up on a vertical list, left on a horizontal one, moves on.
    if (axis == Axis::Vertical) return scale.y != 0 ? canvasDelta.y / scale.y : 0;
    return scale.x != 0 ? -canvasDelta.x / scale.x : 0;
}

void RecyclingScrollList::Drag(Vector2 screenPixels, bool held, float dt) {
    const Vector2 from = canvas_.Get()->ScreenToCanvas(lastPointer_);
    const Vector2 to = canvas_.Get()->ScreenToCanvas(screenPixels);
    lastPointer_ = screenPixels;
    float step = AlongAxis(to - from);
    if (!dragging_) {
        pressTravel_ += step;
        if (!EventSystem::PressIsDrag()) return;
        // From here the item pressed stays under the pointer: the way it came counts too.
        dragging_ = true;
        step = pressTravel_;
    }
    const float before = position_;
    // Past an end, the list gives way less the further it is stretched.
    const float over = Overshoot();
    if (over != 0 && step * over > 0) step *= std::max(0.0f, 1.0f - std::abs(over) / maxOverscroll);
    position_ = std::clamp(position_ + step, -maxOverscroll, MaxPosition() + maxOverscroll);
    // The release comes where the last move went: it says nothing of the speed.
    if (held && dt > 0) velocity_ += ((position_ - before) / dt - velocity_) * std::min(1.0f, dt * kVelocityFollow);
}

void RecyclingScrollList::Glide(float dt) {
    if (dt <= 0) return;
    const float over = Overshoot();
    if (over != 0) {
        // Past an end: a spring pulls the list back, braking what is left of a fling first.
        const float end = position_ - over;
        position_ = SmoothDamp(position_, end, velocity_, springSeconds, dt);
        if (std::abs(position_ - end) < kSettleDistance && std::abs(velocity_) < kSettleSpeed) {
            position_ = end;
            velocity_ = 0;
        }
    } else if (velocity_ != 0) {
        position_ += velocity_ * dt;
        velocity_ *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_) < kStopSpeed) velocity_ = 0;
    }
    const float limit = std::clamp(position_, -maxOverscroll, MaxPosition() + maxOverscroll);
    if (limit != position_) {
        position_ = limit;
        velocity_ = 0;
    }
}

void RecyclingScrollList::Layout(bool refillAll) {
    int first = 0, last = -1;
    if (itemCount_ > 0) {
        const auto begin = starts_.begin(), end = starts_.begin() + itemCount_;
        // The last item starting at or before the view's start, to the last starting before its end.
        first = std::max(0, static_cast<int>(std::upper_bound(begin, end, position_) - begin) - 1);
        last = static_cast<int>(std::lower_bound(begin, end, position_ + ViewportLength()) - begin) - 1;
        last = std::clamp(last, first, itemCount_ - 1);
        first = std::max(0, first - readyAhead);
        last = std::min(itemCount_ - 1, last + readyAhead);
    }
    // Views that left the sight are kept for the items that come into it.
    for (size_t i = live_.size(); i-- > 0;) {
        if (live_[i].index >= first && live_[i].index <= last) continue;
        live_[i].view->SetActive(false);
        free_.push_back(live_[i].view);
        live_[i] = live_.back();
        live_.pop_back();
    }
    for (int index = first; index <= last; ++index) {
        GameObject* view = ViewAt(index);
        const bool isNew = view == nullptr;
        if (isNew) {
            view = &TakeView();
            live_.push_back({index, view});
        }
        Place(*view, index);
        if ((isNew || refillAll) && fill) fill(index, *view);
    }
}

GameObject& RecyclingScrollList::TakeView() {
    if (!free_.empty()) {
        GameObject* view = free_.back();
        free_.pop_back();
        view->SetActive(true);
        return *view;
    }
    BR_ASSERT(itemTemplate != nullptr, "a scroll list needs an item template to make its views");
    GameObject& view = itemTemplate->Instantiate(GetGameObject().GetScene(), &GetTransform());
    BR_ASSERT(view.GetComponent<RectTransform>() != nullptr, "a scroll list's item template needs a RectTransform");
    return view;
}

void RecyclingScrollList::Place(GameObject& view, int index) const {
    auto* rect = view.GetComponent<RectTransform>();
    const float start = starts_[static_cast<size_t>(index)] - position_;
    const float size = starts_[static_cast<size_t>(index) + 1] - starts_[static_cast<size_t>(index)] - spacing;
    if (axis == Axis::Vertical) {
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetSizeDelta({0, size});
        rect->SetAnchoredPosition({0, -start});
    } else {
        rect->SetAnchors({0, 0}, {0, 1});
        rect->SetPivot({0, 0.5f});
        rect->SetSizeDelta({size, 0});
        rect->SetAnchoredPosition({start, 0});
    }
}

} // namespace engine
