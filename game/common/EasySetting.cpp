/*
 * Keeps a toggle and a stored mute setting in step. Start reads the setting into the toggle; later
 * changes go through OnChangeValue, which stores the setting and then runs the matching actions.
 * The switches on `type` route each setting to SoundManager or VibrateManager.
 */
#include "game/common/EasySetting.h"

#include "game/common/SoundManager.h"
#include "game/common/VibrateManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Toggle.h"

namespace game {

const char* EasySetting::TypeName(Type type) {
    switch (type) {
    case Type::Sfx: return "Sfx";
    case Type::Music: return "Music";
    case Type::Vibrate: return "Vibrate";
    }
    return "?";
}

void EasySetting::Start() {
    toggle_ = GetComponent<engine::Toggle>();
    if (!toggle_) {
        engine::Log::Warning("settings: \"{}\" has no toggle", GetGameObject().Name());
        return;
    }
    toggle_->onValueChanged.AddListener([this](bool value) { OnChangeValue(value); });
    // The handler is attached first: a change here stores the same value back.
    toggle_->SetIsOn(reverse ? IsMuted() : !IsMuted());
    // Called directly so that the actions for the starting state run whether or not SetIsOn raised
    // a change.
    RunOnOrOff();
}

void EasySetting::OnChangeValue(bool change) {
    // Toggle on stores muted = false normally and muted = true when reversed.
    SetMuted(reverse ? change : !change);
    RunOnOrOff();
    engine::Log::Info("toggle {}: {}", TypeName(type), toggle_->IsOn() ? "True" : "False");
}

bool EasySetting::IsMuted() const {
    switch (type) {
    case Type::Sfx: return SoundManager::IsMuteSound();
    case Type::Music: return SoundManager::IsMuteMusic();
    case Type::Vibrate: return VibrateManager::IsMute();
    }
    return false;
}

void EasySetting::SetMuted(bool muted) const {
    switch (type) {
    case Type::Sfx: SoundManager::Instance().SetIsMuteSound(muted); break;
    case Type::Music: SoundManager::Instance().SetIsMuteMusic(muted); break;
    case Type::Vibrate: VibrateManager::SetIsMute(muted); break;
    }
}

void EasySetting::RunOnOrOff() const {
    // The list is chosen by the toggle's own state, so toggle_ must have been found by Start;
    // empty actions are skipped.
    for (const engine::Action& action : toggle_->IsOn() ? on : off)
        if (action) action();
}

} // namespace game
