#pragma once

#include "platform/base/Event.h"
#include "platform/base/Ref.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class Graphic;

/// An on/off switch. A click flips it; OnValueChanged is raised with the new value whenever the
/// value changes, by a click or by SetIsOn, and never when it is set to the value it has. Its
/// check graphic (optional) is shown exactly while it is on.
class Toggle final : public Selectable {
public:
    /// A new toggle is on.
    [[nodiscard]] bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn);
    /// Sets the value without raising OnValueChanged (loading a stored state).
    void SetIsOnWithoutNotify(bool isOn);

    /// The graphic shown while on (a check mark, a knob); may be null.
    [[nodiscard]] Graphic* CheckGraphic() const { return _check.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    Event<bool> OnValueChanged;

protected:
    void OnClicked() override { SetIsOn(!_isOn); }

private:
    void ShowCheck() const;

    Ref<Graphic> _check;
    bool _isOn = true;
};

}  // namespace Platform
