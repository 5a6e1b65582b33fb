#include "ui/GameUI.h"

#include <string>

#include "core/Game.h"
#include "levels/LevelManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIText.h"

namespace Trellis::UI {

void GameUI::Start() {
    SetButtonsOnLevelChange();
    _levelChange = Core::Game::OnLevelChange.Subscribe(this, &GameUI::SetButtonsOnLevelChange);
}

void GameUI::OnDestroy() {
    Core::Game::OnLevelChange.Unsubscribe(_levelChange);
}

void GameUI::SetButtonsOnLevelChange() {
    if (!levelText) {
        return;
    }
    const LevelManager& levels = LevelManager::Instance();
    levelText->SetText(levels.isHardLevel ? "HARD " + std::to_string(levels.hardLevelIndex + 1)
                                          : "关卡 " + std::to_string(LevelManager::LevelIndex + 1));
}

void GameUI::OpenChallengeUI() {
    if (challengeUI) {
        challengeUI->SetActive(true);
    }
}

}  // namespace Trellis::UI
