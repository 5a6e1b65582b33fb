#pragma once

#include "ui/SubUI.h"

namespace Platform {
class Button;
}

namespace Trellis::UI {

/// The main menu: one tap on its button starts play (Game::Activate), which through the UI root
/// shows the HUD and hides the menu in the same frame.
class MainMenuUI : public SubUI {
public:
    /// Designer-set: the tap-to-play button.
    Platform::Button* _tapToPlay = nullptr;

    /// Adds Game::Activate as a click handler of _tapToPlay. Throws ScreenSetupError when the
    /// button is unset.
    void Init() override;
    /// Throws ScreenSetupError naming _tapToPlay when unset (Init checks).
    void RequireSetUp() const override;
};

}  // namespace Trellis::UI
