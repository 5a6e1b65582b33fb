/*
 * Both setters store the value before refreshing the check graphic, and SetIsOn raises its event
 * last, so listeners already see the new state.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace Platform {

void Toggle::SetIsOn(bool isOn) {
    if (isOn == _isOn) {
        return;
    }
    SetIsOnWithoutNotify(isOn);
    OnValueChanged.Raise(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    _isOn = isOn;
    ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _check = graphic;
    // A newly attached graphic takes on the current state at once.
    ShowCheck();
}

void Toggle::ShowCheck() const {
    if (Graphic* check = _check.Get()) {
        check->SetEnabled(_isOn);
    }
}

}  // namespace Platform
