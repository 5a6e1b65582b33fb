#pragma once

#include "ui/SubUI.h"

namespace Platform {
class SceneObject;
class UIText;
}  // namespace Platform

namespace Trellis::UI {

/// The in-game HUD, shown in the Game state. Today it is the screen that the UI root pairs with
/// that state, with the level label and the challenge list that other screens reach; its
/// buttons come with the rest of the HUD.
class GameUI : public SubUI {
public:
    /// Designer-set: the level label ("关卡 N", "HARD N"); may be unset.
    Platform::UIText* levelText = nullptr;
    /// Designer-set: the challenge list; may be unset.
    Platform::SceneObject* challengeUI = nullptr;

    /// Nothing to set up yet.
    void Init() override {}
    /// Shows the challenge list.
    void OpenChallengeUI();
};

}  // namespace Trellis::UI
