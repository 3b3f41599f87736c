#pragma once
// A button: a tap on it (down and up on the button, see EventSystem) runs its click listeners
// while it is interactable. Game code adds its actions to onClick; a test may invoke them
// directly, or tap the button through the hit-test path with tests/support/UiTest.h. Main thread.
//
// A button that is not interactable looks dimmed: every graphic of its object and children
// (its picture, caption, icons) is drawn with its colour multiplied by DimmedTint, and made
// interactable again it gets back the colours those graphics had when it was dimmed. A tap on
// a dimmed button runs onDimmedClick instead, so that it can say why it does nothing.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <utility>
#include <vector>

namespace engine {

class Button : public Selectable {
public:
    static constexpr Color DimmedTint{0.45f, 0.45f, 0.45f, 0.7f};

    UiEvent<> onClick;
    UiEvent<> onDimmedClick;

    void OnPointerClick() override { onClick.Invoke(); }
    void OnPointerClickWhileNotInteractable() override { onDimmedClick.Invoke(); }
    // True while its graphics are drawn dimmed.
    bool IsDimmed() const { return dimmed_; }

protected:
    void OnInteractableChanged() override;

private:
    void Dim();
    void Restore();

    std::vector<std::pair<Handle<Graphic>, Color>> undimmed_; // each graphic's own colour
    bool dimmed_ = false;
};

} // namespace engine
