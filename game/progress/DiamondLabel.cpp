#include "game/progress/DiamondLabel.h"

#include "game/progress/DataManager.h"

#include "engine/assets/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/pool/Pool.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace game {
namespace {

// The whole number a label shows; 0 for anything else (an empty or hand-set text), so the
// count-up then starts from 0.
int64_t ParseShown(const std::string& shown) {
    int64_t number = 0;
    const char* end = shown.data() + shown.size();
    auto [stop, error] = std::from_chars(shown.data(), end, number);
    return error == std::errc{} && stop == end ? number : 0;
}

void ShowNumber(engine::Text& text, int64_t number) {
    // Formatted on the stack: the count-up writes the text every frame.
    char digits[24];
    const auto written = fmt::format_to_n(digits, sizeof digits, "{}", number);
    text.SetText({digits, written.size});
}

} // namespace

bool DiamondLabel::Add(int32_t amount, const engine::StoreWrites& alsoStore) {
    if (!ChangeBalance(amount, alsoStore)) return false;
    UpdateCurrent();
    return true;
}

bool DiamondLabel::TryRemove(int32_t amount, const engine::StoreWrites& alsoStore) {
    if (DataManager::Diamond() < amount || !ChangeBalance(-static_cast<int64_t>(amount), alsoStore)) return false;
    UpdateCurrent();
    return true;
}

bool DiamondLabel::AddFlying(int32_t amount, engine::Vector3 position, const engine::StoreWrites& alsoStore) {
    // Stored before any icon leaves: the count-up started by the first arrival reads it.
    if (!ChangeBalance(amount, alsoStore)) return false;
    if (DiamondLabel* label = Current()) label->FlyIcons(amount, position);
    return true;
}

void DiamondLabel::PayPending() {
    const int32_t pending = DataManager::PendingDiamond();
    if (pending == 0) return;
    engine::StoreWrites paid;
    DataManager::StagePendingDiamond(paid, -pending);
    if (Add(pending, paid))
        engine::Log::Info("diamonds: {} diamonds won when the game last ended are paid now", pending);
}

bool DiamondLabel::ChangeBalance(int64_t delta, const engine::StoreWrites& alsoStore) {
    const int64_t before = DataManager::Diamond();
    const int64_t wanted = before + delta;
    const int64_t kept =
        std::clamp<int64_t>(wanted, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (kept != wanted)
        engine::Log::Warning("diamonds: a change of {:+} to {} leaves the 32-bit range; the balance is held at {}",
                             delta, before, kept);
    engine::StoreWrites commit = alsoStore;
    DataManager::StageDiamond(commit, static_cast<int32_t>(kept));
    return engine::Store().Commit(commit);
}

void DiamondLabel::UpdateCurrent() {
    if (DiamondLabel* label = Current()) label->UpdateDiamond();
}

void DiamondLabel::UpdateDiamond() {
    const int64_t start = ParseShown(text->GetText());
    const int64_t target = DataManager::Diamond();
    // The tween runs the eased progress; the number is blended in double so that balances
    // beyond a float's 24 bits still end exactly on the balance. Tied to the text, so it
    // stops if the text goes.
    engine::Text* shown = text;
    engine::Tweens()
        .Value(0, 1, kCountUpSeconds,
               [shown, start, target](float progress) {
                   ShowNumber(*shown, start + std::llround(static_cast<double>(target - start) * progress));
               })
        .SetEase(engine::Ease::Default)
        .SetTarget(*shown);
}

void DiamondLabel::FlyIcons(int32_t amount, engine::Vector3 position) {
    BR_ASSERT(diamondTemplate != nullptr, "a diamond label needs its diamondTemplate to fly icons");
    engine::Transform& top = GetTransform().Root();
    const engine::Vector3 destination = GetTransform().Position();
    const int count = std::clamp(amount / kDiamondsPerIcon, 1, kMaxIcons);
    for (int i = 0; i < count; ++i) {
        const bool first = i == 0;
        const engine::Vector2 spread = engine::Random::InsideUnitCircle();
        const engine::Vector3 start = position + engine::Vector3{spread.x, spread.y, 0};
        engine::GameObject& icon =
            engine::GetPool().Spawn(*diamondTemplate, start, engine::Quaternion::Identity(), &top);
        const float delay = first ? kFirstIconDelay : engine::Random::Range(kOtherIconMinDelay, kOtherIconMaxDelay);
        // The move tween targets the icon, so it never completes on a destroyed icon.
        engine::Tweens()
            .Move(icon, destination, kFlightSeconds)
            .SetEase(engine::Ease::InOutQuad)
            .SetDelay(delay)
            .OnComplete([&icon, first] {
                engine::GetPool().Despawn(icon);
                if (first) UpdateCurrent();
            });
    }
}

void DiamondLabel::OnEnable() {
    if (!text) text = GetComponent<engine::Text>();
    BR_ASSERT(text != nullptr, "a diamond label needs a Text on its object or in `text`");
    current_ = this;
    cheats_ = engine::Settings::Current().GetBool("cheats", false);
    ShowNumber(*text, DataManager::Diamond());
}

void DiamondLabel::Update() {
    if (cheats_ && engine::GetInput().KeyWentDown(engine::Key::C)) Add(kCheatAmount);
}

} // namespace game
