#pragma once

#include "core/IInit.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class CanvasGroup;
}

namespace Trellis::UI {

/// Base of the full-screen screens that the UI root shows one at a time (main menu, HUD,
/// level complete, level fail). Its scene object carries a CanvasGroup, and the root pairs the
/// screen with a game state by that object's name. Showing and hiding are immediate.
class SubUI : public Platform::Behaviour, public IInit {
public:
    /// True after Enable, false after Disable; false initially.
    bool Active = false;

    /// Shows (`v` true) or hides the screen. Showing a screen whose object is already active
    /// (its own flag) does nothing, so its enable callbacks and appearance do not run again;
    /// otherwise the object is activated (its behaviours' OnEnable runs at once) and then Enable
    /// is called. Hiding always deactivates the object and then calls Disable.
    void SetActive(bool v);
    virtual void Enable() { Active = true; }
    virtual void Disable() { Active = false; }

    /// Fetches the CanvasGroup. A screen that has an Awake of its own calls this one first.
    void Awake() override;

protected:
    /// The canvas group on the screen's own object; null until Awake (or when there is none).
    Platform::CanvasGroup* CanvasGroup = nullptr;
};

}  // namespace Trellis::UI
