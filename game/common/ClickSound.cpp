/*
 * On start, hooks the button of the same object to a handler that plays the sound table's click at
 * volume 1.
 */
#include "game/common/ClickSound.h"

#include "game/common/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace game {

void ClickSound::Start() {
    if (!autoInit) return;
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("sound: a click sound on \"{}\" has no button", GetGameObject().Name());
        return;
    }
    // The handler captures nothing, so it does not depend on this component staying alive.
    button->onClick.AddListener([] { Click(); });
}

void ClickSound::Click() { SoundEx::Play(SoundManager::Instance().GetSoundTable().click, 1); }

} // namespace game
