#include "ui/TabbedPanelLauncher.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "ui/TabbedUIPanel.h"

namespace Trellis::UI {

void TabbedPanelLauncher::Start() {
    if (!panel) {
        return;
    }
    panel->Init();
    FillTabs();
    if (openButton) {
        openButton->OnClick.Subscribe(panel, &TabbedUIPanel::Activate);
    }
}

// The buttons are made on top of each other; they stand side by side, centred, each as wide as
// it was designed plus a gap.
void TabbedPanelLauncher::FillTabs() const {
    constexpr float kGap = 12.0f;
    const auto& tabs = panel->Tabs();
    const float middle = (static_cast<float>(tabs.size()) - 1.0f) / 2.0f;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        TabButton* button = tabs[i]->Button();
        auto* rect = button ? button->Object().GetComponent<Platform::RectTransform>() : nullptr;
        if (rect) {
            const float step = rect->SizeDelta().x + kGap;
            rect->SetAnchoredPosition({(static_cast<float>(i) - middle) * step, 0.0f});
        }
        if (button && i < titles.size()) {
            button->SetTitle(titles[i]);
        }
        UIPanel* page = tabs[i]->Panel();
        // The page may be inactive (only the selected tab's is shown).
        auto* text = page ? page->Object().GetComponentInChildren<Platform::UIText>(true) : nullptr;
        if (text && i < pages.size()) {
            text->SetText(pages[i]);
        }
    }
}

}  // namespace Trellis::UI
