#pragma once
// An on/off switch (the settings toggles). A tap flips it; SetIsOn notifies onValueChanged
// with the new state only when the state changes; SetIsOnWithoutNotify changes it silently.
// The optional `graphic` (the check mark) is shown while the toggle is on. Main thread only.

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;
    Handle<Graphic> graphic;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Start() override { ShowState(); }
    void OnPointerClick() override { SetIsOn(!isOn_); }

private:
    void ShowState();

    bool isOn_ = true;
};

} // namespace engine
