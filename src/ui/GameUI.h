#pragma once

#include "ui/SubUI.h"

namespace Trellis::UI {

/// The in-game HUD, shown in the Game state. Today it is the screen that the UI root pairs with
/// that state; its level label and buttons come with the HUD.
class GameUI : public SubUI {
public:
    /// Nothing to set up yet.
    void Init() override {}
};

}  // namespace Trellis::UI
