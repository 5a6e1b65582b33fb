#pragma once

#include "platform/base/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

/// A control that raises OnClick when the pointer is pressed and released over it while it is
/// usable (see Selectable and UISystem for the exact rules).
class Button final : public Selectable {
public:
    /// Click listeners, called in the order they were added.
    Event<> OnClick;

protected:
    void OnClicked() override { OnClick.Raise(); }
};

}  // namespace Platform
