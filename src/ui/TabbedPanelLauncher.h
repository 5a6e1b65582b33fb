#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace Platform {
class Button;
}

namespace Trellis::UI {

class TabbedUIPanel;

/// The owner of a designer-built tabbed panel. On its first frame it initialises the panel, lays
/// the tab buttons out in a centred row, gives tab i the title `titles[i]` and puts `pages[i]` in
/// the first text label of tab i's page (tabs beyond a list keep what Init gave them), and from
/// then on opens the panel when `openButton` is clicked.
class TabbedPanelLauncher : public Platform::Behaviour {
public:
    // Designer-set; without a panel nothing happens, without a button the panel never opens.
    TabbedUIPanel* panel = nullptr;
    Platform::Button* openButton = nullptr;
    std::vector<std::string> titles;
    std::vector<std::string> pages;

    void Start() override;

private:
    void FillTabs() const;
};

}  // namespace Trellis::UI
