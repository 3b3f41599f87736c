#pragma once
// Every button caption of a scene (UnfitCaptions), or every label (UnfitLabels), checked with
// engine::LabelFitCheck, shown or not: those that do not fit, each with the path of its object
// and what it needs. `textFor` gives the text to measure in place of a label's own (a
// translation); by default its own. Main thread only.
//
//   EXPECT_EQ(test::UnfitCaptions(scene, metrics), std::vector<std::string>{});

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/LabelFit.h"
#include "engine/ui/Text.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test {

inline std::string ObjectPath(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

using TextFor = std::function<std::optional<std::string>(const engine::Text&)>;

inline std::vector<std::string> UnfitTexts(const engine::Scene& scene, const engine::TextMetrics& metrics,
                                           bool captionsOnly, const TextFor& textFor) {
    std::vector<engine::Text*> labels;
    scene.FindObjectsOfType(labels, true);
    const engine::LabelFitCheck check(metrics);
    std::vector<std::string> unfit;
    for (const engine::Text* label : labels) {
        if (captionsOnly && !engine::LabelFitCheck::ButtonOf(*label)) continue;
        const std::optional<std::string> text = textFor ? textFor(*label) : std::nullopt;
        const std::string& shown = text ? *text : label->GetText();
        if (shown.empty()) continue;
        const engine::LabelFit fit = check.Measure(*label, std::string_view(shown));
        if (!fit.Fits()) unfit.push_back(ObjectPath(label->GetGameObject()) + " \"" + shown + "\": " + fit.Describe());
    }
    return unfit;
}

inline std::vector<std::string> UnfitCaptions(const engine::Scene& scene, const engine::TextMetrics& metrics,
                                              const TextFor& textFor = nullptr) {
    return UnfitTexts(scene, metrics, true, textFor);
}

inline std::vector<std::string> UnfitLabels(const engine::Scene& scene, const engine::TextMetrics& metrics,
                                            const TextFor& textFor = nullptr) {
    return UnfitTexts(scene, metrics, false, textFor);
}

} // namespace test
