#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Behaviour.h"

namespace Trellis::UI {

/// A panel that its owner shows and hides by hand: activated, deactivated and reset, announcing
/// the first two. Panels are not part of the start-up pass; whoever owns one calls its Init.
/// Abstract: content uses a kind of panel (PagePanel, TabbedUIPanel).
class UIPanel : public Platform::Behaviour {
public:
    /// True after Activate, false after Deactivate or Reset; false initially.
    [[nodiscard]] bool IsActive() const { return _isActive; }

    /// Raised at the end of Activate.
    Platform::Event<> OnActivate;
    /// Raised at the end of Deactivate (once per call that completes).
    Platform::Event<> OnDeactivate;

    /// Resets the panel: it starts hidden.
    virtual void Init();
    /// Marks the panel active, activates its scene object and raises OnActivate.
    virtual void Activate();
    /// Marks the panel inactive, deactivates its scene object and raises OnDeactivate.
    virtual void Deactivate();
    /// Marks the panel inactive and deactivates its scene object; raises nothing.
    virtual void Reset();

protected:
    UIPanel() = default;

private:
    bool _isActive = false;
};

/// A panel with no behaviour of its own beyond showing and hiding: the page of a tab, or any
/// designer-built panel.
class PagePanel final : public UIPanel {};

}  // namespace Trellis::UI
