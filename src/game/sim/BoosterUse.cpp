#include "game/sim/BoosterUse.h"

#include "game/boosters/HelperController.h"
#include "game/boxline/BoxController.h"
#include "game/holders/CupHolderController.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/GameUI.h"
#include "ui/UI.h"

namespace Brewline::Sim {
namespace {

bool CanPress(const Platform::Button* button, int price, const char* freeKey) {
    return button && button->IsUsable() && Trellis::UI::GameUI::IsAffordable(price, freeKey);
}

}  // namespace

BoosterCount& BoosterCount::operator+=(const BoosterCount& other) {
    rewinds += other.rewinds;
    bonusRows += other.bonusRows;
    pickers += other.pickers;
    return *this;
}

void BoosterUse::Press(Platform::Button& button) {
    button.PointerPressed();
    button.PointerReleased(true);
}

bool BoosterUse::PressIfFailing(const Platform::SceneObject& level) {
    const auto* row = level.GetComponentInChildren<CupHolderController>();
    const auto* boosters = level.GetComponent<HelperController>();
    Trellis::UI::UI* root = Trellis::UI::UI::TryInstance();
    if (!row || !row->isFull || !boosters || !root || !root->gameUI) {
        return false;
    }
    Trellis::UI::GameUI& hud = *root->gameUI;
    if (!boosters->isBonusRowActive &&
        CanPress(hud.bonusRow, hud.bonusRowPrice, HelperController::kFreeBonusRowKey)) {
        Press(*hud.bonusRow);
        ++_count.bonusRows;
        return true;
    }
    const BoxController* line = boosters->boxController;
    if (line && line->coffeeSlotsChecked && line->pickerCanBeUsed &&
        CanPress(hud.picker, hud.pickerPrice, HelperController::kFreePickerKey)) {
        Press(*hud.picker);
        ++_count.pickers;
        return true;
    }
    if (CanPress(hud.rewind, hud.rewindPrice, HelperController::kFreeRewindKey)) {
        Press(*hud.rewind);
        ++_count.rewinds;
        return true;
    }
    return false;
}

}  // namespace Brewline::Sim
