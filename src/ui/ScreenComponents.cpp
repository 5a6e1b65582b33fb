#include "ui/ScreenComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "ui/GameUI.h"
#include "ui/LevelCompleteUI.h"
#include "ui/LevelFailUI.h"
#include "ui/MainMenuUI.h"
#include "ui/SubUI.h"
#include "ui/UI.h"

namespace Trellis::UI {

void RegisterScreenComponents(Platform::ComponentRegistry& registry) {
    registry.Register<UI>().Field("_subUIs", &UI::_subUIs).Field("gameUI", &UI::gameUI);
    registry.Register<MainMenuUI>().Field("_tapToPlay", &MainMenuUI::_tapToPlay);
    registry.Register<GameUI>()
        .Field("levelText", &GameUI::levelText)
        .Field("challengeUI", &GameUI::challengeUI);
    registry.Register<LevelCompleteUI>()
        .Field("_continueButton", &LevelCompleteUI::_continueButton)
        .Field("_background", &LevelCompleteUI::_background)
        .Field("_header", &LevelCompleteUI::_header)
        .Field("_middleIcons", &LevelCompleteUI::_middleIcons)
        .Field("_coinSpawnPosition", &LevelCompleteUI::_coinSpawnPosition)
        .Field("_coins", &LevelCompleteUI::_coins)
        .Field("_coinDestination", &LevelCompleteUI::_coinDestination)
        .Field("_rewardText", &LevelCompleteUI::_rewardText);
    registry.Register<LevelFailUI>()
        .Field("_restartButton", &LevelFailUI::_restartButton)
        .Field("_background", &LevelFailUI::_background)
        .Field("_header", &LevelFailUI::_header)
        .Field("_middleIcons", &LevelFailUI::_middleIcons);
}

}  // namespace Trellis::UI
