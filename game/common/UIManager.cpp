/*
 * Maps popup class names to scene objects or prefabs and resolves them to live popups on demand.
 * Init has to run before a popup is asked for, because lookups read dictionaryPopup and not
 * popupProperties. GetPopup then yields the scene object or, for a template, the copy tracked in
 * popupContainer, making one if none is usable. The container holds handles, so copies destroyed
 * elsewhere can be noticed and pruned.
 */
#include "game/common/UIManager.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace game {

UIManager::PopupProperty UIManager::PopupProperty::InScene(UIPopup& popup) {
    return {engine::Handle<UIPopup>(popup), nullptr, popup.Type()};
}

bool UIManager::PopupProperty::IsInScene() const {
    const UIPopup* scenePopup = popup.Get();
    return scenePopup && scenePopup->isInScene;
}

void UIManager::Init(engine::Action callback) {
    for (const PopupProperty& property : popupProperties) {
        BR_ASSERT(property.prefab || property.IsInScene(),
                  "a popup of the scene must live and have isInScene set; templates need a prefab");
        if (dictionaryPopup.contains(property.type)) {
            engine::Log::Warning("WARNING: Popup has duplicate");
            continue;
        }
        dictionaryPopup.emplace(property.type, property);
        engine::Log::Info("{}", property.type);
    }
    if (callback) callback();
}

const UIManager::PopupProperty* UIManager::Find(std::string_view type) const {
    // The map's std::less<> lets a string_view be looked up without building a std::string.
    auto it = dictionaryPopup.find(type);
    return it == dictionaryPopup.end() ? nullptr : &it->second;
}

void UIManager::LogMissing() { engine::Log::Debug("popup: Cant Find Popup"); }

UIPopup* UIManager::Show(const PopupProperty& property, const PopupArgs& parameter) {
    UIPopup* popup = GetPopup(property);
    if (!popup) return nullptr;
    // Init may hand back another popup than the one found, so its result is what gets shown and
    // returned.
    UIPopup* shown = popup->Init(parameter);
    BR_ASSERT(shown != nullptr, "UIPopup::Init returns the popup to show");
    shown->Show();
    return shown;
}

UIPopup* UIManager::GetPopup(const PopupProperty& property) {
    // The popup handle counts just when there is no prefab.
    if (!property.prefab) return property.popup.Get();
    if (UIPopup* copy = LiveCopy(property.type)) return copy;
    return MakeCopy(property);
}

UIPopup* UIManager::LiveCopy(const std::string& type) {
    // Pruning dead handles first is what lets the loop below use each copy without a null test.
    std::erase_if(popupContainer, [](const engine::Handle<UIPopup>& copy) { return !copy; });
    for (const engine::Handle<UIPopup>& handle : popupContainer) {
        UIPopup* copy = handle.Get();
        // A copy awaiting destruction still resolves, so it is passed over and GetPopup makes a
        // fresh one.
        if (!copy->GetGameObject().IsDestroyPending() && copy->Type() == type) return copy;
    }
    return nullptr;
}

UIPopup* UIManager::MakeCopy(const PopupProperty& property) {
    engine::Scene& scene = GetGameObject().GetScene();
    engine::Canvas* canvas = scene.FindObjectOfType<engine::Canvas>();
    engine::GameObject& root = property.prefab->Instantiate(scene, canvas ? &canvas->GetTransform() : nullptr);
    UIPopup* copy = root.GetComponent<UIPopup>();
    // LiveCopy searches by Type(), so a copy of another type would not be found again and the next
    // request would make one more.
    BR_ASSERT(copy != nullptr && copy->Type() == property.type,
              "a popup template's root carries the popup class it was registered with");
    copy->manager_ = this;
    popupContainer.emplace_back(copy);
    return copy;
}

// Erases by handle equality; a popup that is not listed, such as a scene object, changes nothing.
void UIManager::RemovePopup(UIPopup& popup) { std::erase(popupContainer, engine::Handle<UIPopup>(popup)); }

} // namespace game
