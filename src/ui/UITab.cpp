#include "ui/UITab.h"

#include "platform/scene/SceneObject.h"
#include "ui/TabbedUIPanel.h"

namespace Trellis::UI {

UITab::UITab(TabbedUIPanel& owner, TabButton& tabButton, UIPanel& content)
    : tabbedUIPanel(owner), button(&tabButton), panel(&content) {}

// The button may outlive its tab (a panel destroyed while its containers stay): a click then
// must not reach a tab that is gone.
UITab::~UITab() {
    if (TabButton* tabButton = button.Get()) {
        tabButton->Clicked.Unsubscribe(_clickedToken);
    }
}

void UITab::Init() {
    if (TabButton* tabButton = button.Get()) {
        tabButton->Init("New Tab", nullptr);
        _clickedToken = tabButton->Clicked.Subscribe([this] { OnButtonClicked(); });
    }
    if (UIPanel* content = panel.Get()) {
        content->Init();
    }
}

void UITab::OnSelected() {
    if (UIPanel* content = panel.Get()) {
        content->Activate();
    }
    if (TabButton* tabButton = button.Get()) {
        tabButton->OnSelected();
    }
}

void UITab::OnDeselected() {
    if (UIPanel* content = panel.Get()) {
        content->Deactivate();
    }
    if (TabButton* tabButton = button.Get()) {
        tabButton->OnDeselected();
    }
}

void UITab::OnButtonClicked() {
    if (TabButton* tabButton = button.Get()) {
        tabbedUIPanel.SelectTabOfButton(tabButton->Object().SiblingIndex());
    }
}

}  // namespace Trellis::UI
