#pragma once
// The popups of a scene, opened and closed by their class. Each scene has its own manager (a
// singleton placed by the scene builder, with the scene's popupProperties); the scene's
// controller calls Init once as the scene starts, which registers every popup under its class
// name. ShowPopup<T>(args) runs Init(args) and then Show() on the popup T stands for and hands
// back the popup Init returned; HidePopup<T>() hides it.
//
// A registered popup is either an object of the scene (PopupProperty::InScene), activated and
// deactivated, or a template (PopupProperty::Template<T>(prefab)): the first ShowPopup (or
// HidePopup) makes a copy under the scene's Canvas, as its last child so that it is drawn above
// the scene's UI (at the top of the scene when there is no canvas), and lists it in
// popupContainer until its Hide completes; meanwhile every ShowPopup of its type reuses it.
//
// Popups are named by their class only, never by a text, so renaming a class cannot leave a
// caller asking for a name nobody registers. An unregistered type logs "Cant Find Popup" (a
// debug trace) in ShowPopup, which returns null; HidePopup ignores it. A second registration
// of a class logs "WARNING: Popup has duplicate" and is skipped. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SmallFunction.h"
#include "engine/core/TypeName.h"
#include "game/common/PopupArgs.h"
#include "game/common/Singleton.h"
#include "game/common/UIPopup.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class UIManager : public Singleton<UIManager> {
public:
    struct PopupProperty {
        engine::Handle<UIPopup> popup; // a popup object of the scene, or
        engine::PrefabRef prefab;      // a template whose root carries a popup of class `type`
        std::string type;

        // A popup object of the scene; it must have isInScene set.
        static PopupProperty InScene(UIPopup& popup);
        // A template; T is the class of the popup on the template's root.
        template <typename T>
        static PopupProperty Template(engine::PrefabRef prefab) {
            static_assert(std::is_base_of_v<UIPopup, T>, "a popup template carries a UIPopup");
            return {nullptr, std::move(prefab), engine::TypeName<T>()};
        }

        bool IsInScene() const;
    };

    std::vector<PopupProperty> popupProperties;
    std::map<std::string, PopupProperty, std::less<>> dictionaryPopup;
    std::vector<engine::Handle<UIPopup>> popupContainer;

    // Builds the registry from popupProperties, logging each registered name, then runs the
    // callback if there is one.
    void Init(engine::Action callback = nullptr);

    template <typename T>
    T* ShowPopup(const PopupArgs& parameter = {}) {
        const PopupProperty* property = Find(engine::TypeName<T>());
        if (!property) {
            LogMissing();
            return nullptr;
        }
        return dynamic_cast<T*>(Show(*property, parameter));
    }

    // Whether Init registered a popup of class T.
    template <typename T>
    bool IsRegistered() const {
        return Find(engine::TypeName<T>()) != nullptr;
    }

    template <typename T>
    void HidePopup() {
        if (const PopupProperty* property = Find(engine::TypeName<T>()))
            if (UIPopup* popup = GetPopup(*property)) popup->Hide();
    }

    // The object that stands for a registered popup: the scene object (null once it was
    // destroyed), the live copy, or a new copy of the template.
    UIPopup* GetPopup(const PopupProperty& property);
    // Null for an unregistered type.
    template <typename T>
    T* GetPopup() {
        const PopupProperty* property = Find(engine::TypeName<T>());
        return property ? dynamic_cast<T*>(GetPopup(*property)) : nullptr;
    }

    // Takes a copy out of popupContainer (its Hide completed).
    void RemovePopup(UIPopup& popup);

private:
    const PopupProperty* Find(std::string_view type) const;
    UIPopup* Show(const PopupProperty& property, const PopupArgs& parameter);
    UIPopup* LiveCopy(const std::string& type);
    UIPopup* MakeCopy(const PopupProperty& property);
    static void LogMissing();
};

} // namespace game
