#pragma once
// A headless scene with a canvas and a popup manager, and small popups that record what the
// manager does to them.

#include "game/common/UIAnimation.h"
#include "game/common/UIManager.h"
#include "game/common/UIPopup.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace game::test {

// Writes "Init <type>" and "Show <type>" / "Hide <type>" to a shared journal.
class JournalPopup : public UIPopup {
public:
    std::vector<std::string>* journal = nullptr;

    UIPopup* Init(const PopupArgs& param) override {
        Note("Init");
        lastArgCount = param.Size();
        return UIPopup::Init(param);
    }
    void Show() override {
        Note("Show");
        UIPopup::Show();
    }
    void Hide() override {
        Note("Hide");
        UIPopup::Hide();
    }

    size_t lastArgCount = 0;

private:
    void Note(const char* what) {
        if (journal) journal->push_back(std::string(what) + " " + Type());
    }
};

class PausePopup : public JournalPopup {};
class ShopPopup : public JournalPopup {};
class WinPopup : public JournalPopup {
public:
    int coin = -1;
    UIPopup* Init(const PopupArgs& param) override {
        coin = param.Get<int>(0);
        return JournalPopup::Init(param);
    }
};
class NeverRegisteredPopup : public UIPopup {};

struct PopupFixture {
    engine::HeadlessHost host;
    engine::Scene& scene = host.GetScene();
    engine::Canvas& canvas = scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
    engine::GameObject& sceneUi = MakePanel("SceneUi", &canvas.GetTransform());
    UIManager& manager = scene.CreateObject("UIManager").AddComponent<UIManager>();
    std::vector<std::string> journal;

    // A full-screen panel: the popup's own object, with a first child that its animation scales.
    engine::GameObject& MakePanel(std::string name, engine::Transform* parent) {
        engine::GameObject& object = scene.CreateObject(std::move(name), parent);
        object.AddComponent<engine::RectTransform>().Stretch();
        engine::GameObject& content = scene.CreateObject("Content", &object.GetTransform());
        content.AddComponent<engine::RectTransform>().Stretch();
        return object;
    }

    // A popup object of the scene, inactive until shown.
    template <typename T>
    T& AddScenePopup(bool animated = false) {
        engine::GameObject& object = MakePanel(engine::TypeName<T>(), &canvas.GetTransform());
        T& popup = object.template AddComponent<T>();
        popup.isInScene = true;
        popup.journal = &journal;
        if (animated) object.AddComponent<UIAnimation>();
        object.SetActive(false);
        manager.popupProperties.push_back(UIManager::PopupProperty::InScene(popup));
        return popup;
    }

    // A template registered with the manager; copies are made from it.
    template <typename T>
    void AddTemplatePopup(bool animated = false) {
        std::vector<std::string>* notes = &journal;
        auto prefab = engine::MakePrefab(engine::TypeName<T>(), [notes, animated](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>().Stretch();
            engine::GameObject& content = root.GetScene().CreateObject("Content", &root.GetTransform());
            content.AddComponent<engine::RectTransform>().Stretch();
            root.AddComponent<T>().journal = notes;
            if (animated) root.AddComponent<UIAnimation>();
        });
        manager.popupProperties.push_back(UIManager::PopupProperty::Template<T>(prefab));
    }
};

} // namespace game::test
