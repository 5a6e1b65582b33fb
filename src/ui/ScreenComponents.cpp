/*
 * Tells a component registry which screen components exist and which of their members can be set
 * by name. RegisterScreenComponents is the way in: it registers the UI root and the main menu,
 * level complete and level fail screens itself, leaves the HUD and the indicators to two local
 * helpers, and ends with the panel components. Each Field call pairs a string with a pointer to a
 * member, and a member without such a call is not registered as a field here.
 */
#include "ui/ScreenComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "ui/BalanceIndicator.h"
#include "ui/EXPBar.h"
#include "ui/GameUI.h"
#include "ui/LevelCompleteUI.h"
#include "ui/LevelFailUI.h"
#include "ui/MainMenuUI.h"
#include "ui/NotEnoughCoins.h"
#include "ui/PanelComponents.h"
#include "ui/PremiumBalanceIndicator.h"
#include "ui/Progress.h"
#include "ui/SaveNotice.h"
#include "ui/SubUI.h"
#include "ui/UI.h"

namespace Trellis::UI {
namespace {

// Registers the small displays that show a value. PremiumBalanceIndicator and Progress skip a
// field that is unset, so an entry missing here for one of them would show up as a part that stays
// unchanged, not as an error.
void RegisterIndicators(Platform::ComponentRegistry& registry) {
    registry.Register<BalanceIndicator>()
        .Field("_text", &BalanceIndicator::_text)
        .Field("coinIcon", &BalanceIndicator::coinIcon);
    registry.Register<PremiumBalanceIndicator>().Field("_text", &PremiumBalanceIndicator::_text);
    registry.Register<EXPBar>().Field("_fill", &EXPBar::_fill).Field("_level", &EXPBar::_level);
    // The three are independent of each other: Progress tests each one before writing to it, so a
    // bar without level numbers works.
    registry.Register<Progress>()
        .Field("_fill", &Progress::_fill)
        .Field("_currentLevelIdText", &Progress::_currentLevelIdText)
        .Field("_nextLevelIdText", &Progress::_nextLevelIdText);
}

// Registers the HUD screen together with two message components that take no fields.
void RegisterHud(Platform::ComponentRegistry& registry) {
    // The fields for rewind, bonusRow and picker follow one pattern of five: the unlock level, the
    // bare name, and the name with Lock, Price and PriceText added. Keep the three groups in step
    // when changing one, since a forgotten entry still compiles.
    registry.Register<GameUI>()
        .Field("helperButtons", &GameUI::helperButtons)
        .Field("unlockRewindLevel", &GameUI::unlockRewindLevel)
        .Field("rewind", &GameUI::rewind)
        .Field("rewindLock", &GameUI::rewindLock)
        .Field("rewindPrice", &GameUI::rewindPrice)
        .Field("rewindPriceText", &GameUI::rewindPriceText)
        .Field("unlockBonusRowLevel", &GameUI::unlockBonusRowLevel)
        .Field("bonusRow", &GameUI::bonusRow)
        .Field("bonusRowLock", &GameUI::bonusRowLock)
        .Field("bonusRowPrice", &GameUI::bonusRowPrice)
        .Field("bonusRowPriceText", &GameUI::bonusRowPriceText)
        .Field("unlockPickerLevel", &GameUI::unlockPickerLevel)
        .Field("picker", &GameUI::picker)
        .Field("pickerLock", &GameUI::pickerLock)
        .Field("pickerPrice", &GameUI::pickerPrice)
        .Field("pickerPriceText", &GameUI::pickerPriceText)
        .Field("notEnoughCoins", &GameUI::notEnoughCoins)
        .Field("coffeeCollectionButton", &GameUI::coffeeCollectionButton)
        .Field("challengeAnnouncement", &GameUI::challengeAnnouncement)
        .Field("goToChallengeButton", &GameUI::goToChallengeButton)
        .Field("challengeUI", &GameUI::challengeUI)
        .Field("challengeButton", &GameUI::challengeButton)
        .Field("closeChallengeButton", &GameUI::closeChallengeButton)
        .Field("hardLevels", &GameUI::hardLevels)
        .Field("legendaryLevels", &GameUI::legendaryLevels)
        .Field("hardLevelText", &GameUI::hardLevelText)
        .Field("legendaryLevelText", &GameUI::legendaryLevelText)
        .Field("hardTab", &GameUI::hardTab)
        .Field("legendaryTab", &GameUI::legendaryTab)
        .Field("legendaryBackground", &GameUI::legendaryBackground)
        .Field("levelText", &GameUI::levelText)
        .Field("restartLevel", &GameUI::restartLevel);
    // Takes no fields: on enable it fetches the text from its descendants and the rectangle from
    // its own object.
    registry.Register<NotEnoughCoins>();
    // Takes no fields: it shows and hides the first child of its object, so the order of the
    // children matters to it.
    registry.Register<SaveNotice>();
}

}  // namespace

void RegisterScreenComponents(Platform::ComponentRegistry& registry) {
    registry.Register<UI>().Field("_subUIs", &UI::_subUIs).Field("gameUI", &UI::gameUI);
    // Required: MainMenuUI::Init throws ScreenSetupError when this is unset.
    registry.Register<MainMenuUI>().Field("_tapToPlay", &MainMenuUI::_tapToPlay);
    RegisterHud(registry);
    // _background, _header and _middleIcons appear for LevelFailUI too, but each type spells out
    // its own list, so a field added to one is not registered for the other.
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
    RegisterIndicators(registry);
    // Brings in the tabs, the settings panel, the menu dressing and the rest of that group, so a
    // caller of this function need not register them separately.
    RegisterPanelComponents(registry);
}

}  // namespace Trellis::UI
