#pragma once

#include "platform/base/Event.h"
#include "ui/SubUI.h"

namespace Platform {
class SceneObject;
class UIText;
}  // namespace Platform

namespace Brewline {
class HelperController;
}  // namespace Brewline

namespace Trellis::UI {

/// The in-game HUD, shown in the Game state. Today it is the screen that the UI root pairs with
/// that state, with the level label (refreshed on every level change) and the challenge list
/// that other screens reach; its buttons come with the rest of the HUD.
class GameUI : public SubUI {
public:
    /// The booster controller of the level being played; it sets itself here on its first frame.
    Brewline::HelperController* helperController = nullptr;
    /// Designer-set: the level label ("关卡 N", "HARD N"); may be unset.
    Platform::UIText* levelText = nullptr;
    /// Designer-set: the challenge list; may be unset.
    Platform::SceneObject* challengeUI = nullptr;

    /// Nothing to set up yet.
    void Init() override {}
    /// Shows the challenge list.
    void OpenChallengeUI();
    /// Refreshes the level label: "HARD " and the challenge's 1-based index on a challenge
    /// level, else "关卡 " and LevelIndex + 1.
    void SetButtonsOnLevelChange();

    /// Refreshes once, then on every Game::OnLevelChange.
    void Start() override;
    void OnDestroy() override;

private:
    Platform::EventToken _levelChange{};
};

}  // namespace Trellis::UI
