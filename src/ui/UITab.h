#pragma once

#include "platform/base/Event.h"
#include "platform/base/Ref.h"
#include "ui/TabButton.h"
#include "ui/UIPanel.h"

namespace Trellis::UI {

class TabbedUIPanel;

/// One tab of a TabbedUIPanel: its button and its content panel, both scene objects made under
/// the panel's containers. Owned by the panel. Holds its button and panel by Ref, so a tab whose
/// objects were destroyed does nothing.
class UITab {
public:
    UITab(TabbedUIPanel& owner, TabButton& tabButton, UIPanel& content);
    virtual ~UITab();
    UITab(const UITab&) = delete;
    UITab& operator=(const UITab&) = delete;

    [[nodiscard]] UIPanel* Panel() const { return panel.Get(); }
    [[nodiscard]] TabButton* Button() const { return button.Get(); }

    /// Titles the button "New Tab" with no icon, resets the panel and listens to the button.
    virtual void Init();
    /// Shows the panel, then the button as selected.
    virtual void OnSelected();
    /// Hides the panel, then shows the button as not selected.
    virtual void OnDeselected();
    /// Asks the owning panel to select the tab at the button's sibling index (the button
    /// container holds only tab buttons, in creation order).
    virtual void OnButtonClicked();

protected:
    TabbedUIPanel& tabbedUIPanel;
    Platform::Ref<TabButton> button;
    Platform::Ref<UIPanel> panel;

private:
    Platform::EventToken _clickedToken{};
};

}  // namespace Trellis::UI
