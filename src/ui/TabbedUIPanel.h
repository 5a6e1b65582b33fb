#pragma once

#include <memory>
#include <vector>

#include "platform/content/Template.h"
#include "platform/tween/Tween.h"
#include "ui/IClosable.h"
#include "ui/UIPanel.h"
#include "ui/UITab.h"

namespace Platform {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace Platform

namespace Trellis::UI {

/// A panel that fades in and out and holds a row of tabs, exactly one selected once Init has
/// run. Each tab pairs a button made from `tabButtonPrefab` under `tabButtonContainer` with a
/// content panel made from `tabPanelPrefab` under `tabPanelContainer`; a click on a tab's button
/// selects the tab at that button's sibling index.
///
/// Showing: Activate fades the canvas group from 0 to 1 over 0.5 s and selects tab 0. Hiding:
/// Deactivate fades to 0 over 0.5 s and only then hides the panel and raises OnDeactivate; an
/// Activate during that fade cancels it, so the panel stays up and OnDeactivate is not raised.
class TabbedUIPanel : public UIPanel, public IClosable {
public:
    static constexpr int kTabCount = 3;
    static constexpr float kFadeSeconds = 0.5f;

    // Designer-set. The containers and the two templates are needed by CreateTabs, the canvas
    // group by the fades; the exit button may be null.
    Platform::Button* exitButton = nullptr;
    Platform::RectTransform* tabButtonContainer = nullptr;
    Platform::RectTransform* tabPanelContainer = nullptr;
    Platform::CanvasGroup* canvasGroup = nullptr;
    /// A template whose root carries a TabButton.
    std::shared_ptr<const Platform::Template> tabButtonPrefab;
    /// A template whose root carries a UIPanel.
    std::shared_ptr<const Platform::Template> tabPanelPrefab;

    /// The tabs in creation order.
    [[nodiscard]] const std::vector<std::unique_ptr<UITab>>& Tabs() const { return tabs; }
    /// The selected tab; null until the first selection.
    [[nodiscard]] UITab* SelectedTab() const { return selectedTab; }

    /// Resets the panel, makes three tabs, selects tab 0 and listens to the exit button.
    /// Throws ScreenSetupError when a container, a template or the canvas group is unset.
    void Init() override;
    /// Throws ScreenSetupError naming the first designer-set field that is unset (Init checks).
    void RequireSetUp() const override;
    /// Fades in from alpha 0, selects tab 0 and shows the panel (see the class comment).
    void Activate() override;
    /// Fades out, then hides the panel (see the class comment).
    void Deactivate() override;

    /// Active, shown, and not fading out.
    [[nodiscard]] bool IsOpen() const override;
    /// Deactivate.
    void Close() override { Deactivate(); }

    virtual void OnExitButtonClicked();
    /// Makes `count` new tabs in place of the list; the objects of earlier tabs stay where they
    /// are and leave the list.
    virtual void CreateTabs(int count);
    /// Deselects the selected tab, then selects tabs[index] (again if it is the same one).
    /// `index` must lie in 0 .. Tabs().size() - 1.
    virtual void SetSelectedTab(int index);
    /// A tab button's click: selects the tab at `siblingIndex`, or nothing when no tab has that
    /// index (a stale button left from an earlier CreateTabs).
    void SelectTabOfButton(int siblingIndex);

protected:
    std::vector<std::unique_ptr<UITab>> tabs;
    UITab* selectedTab = nullptr;
    Platform::Tween canvasGroupFadeInTween;
    Platform::Tween canvasGroupFadeOutTween;

private:
    void KillFades() const;
    void FinishDeactivate();

    // Tabs replaced by a later CreateTabs: kept alive because their buttons still exist and
    // the selected one may be among them.
    std::vector<std::unique_ptr<UITab>> _replacedTabs;
};

}  // namespace Trellis::UI
