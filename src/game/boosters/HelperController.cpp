#include "game/boosters/HelperController.h"

#include "economy/CurrencyManager.h"
#include "game/board/Coffee.h"
#include "game/boxline/BoxController.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "game/level/LevelController.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "ui/GameUI.h"
#include "ui/UI.h"

namespace Brewline {

// A scene without the UI root (a level played on its own) has no HUD to take over.
void HelperController::Start() {
    if (Trellis::UI::UI* root = Trellis::UI::UI::TryInstance(); root && root->gameUI) {
        gameUI = root->gameUI;
        gameUI->helperController = this;
    }
    levelController = Object().GetComponent<LevelController>();
    std::string missing;
    for (const auto& [name, isSet] :
         {std::pair{"levelController (on the same object)", levelController != nullptr},
          std::pair{"cupHolderController", cupHolderController != nullptr},
          std::pair{"boxController", boxController != nullptr},
          std::pair{"coffeeSlots", coffeeSlots != nullptr}}) {
        if (!isSet) {
            missing += missing.empty() ? name : std::string(", ") + name;
        }
    }
    if (!missing.empty()) {
        Platform::Log::Error("HelperController '" + Object().Path() + "' lacks " + missing +
                             "; the boosters that need them do nothing");
    }
}

bool HelperController::CupsLeft() const {
    return levelController && levelController->coffeeCounter > 0;
}

void HelperController::ActivateRewind() {
    if (CupsLeft() && lastCoffee && rewindCounter > 0) {
        lastCoffee->ReturnToStartingPosition();
    }
}

void HelperController::ActivateBonusRow() {
    if (!CupsLeft() || isBonusRowActive || !cupHolderController) {
        return;
    }
    for (CupHolder* slot : cupHolderController->cupHolders) {
        slot->UnlockBonusRow();
    }
    isBonusRowActive = true;
    // The new slots give a full row room: its fail countdown stops.
    cupHolderController->CheckCupHolderSlots();
}

bool HelperController::PickerAllowed() const {
    return CupsLeft() && boxController && coffeeSlots && boxController->coffeeSlotsChecked &&
           boxController->pickerCanBeUsed;
}

void HelperController::ActivatePicker(int price) {
    if (!PickerAllowed()) {
        return;
    }
    PayForPicker(price);
    if (Coffee* cup = FirstCupOfTheAskedKind()) {
        cup->MoveWithPicker();
    }
}

void HelperController::PayForPicker(int price) {
    if (Platform::Prefs::GetInt(kFreePickerKey) != 0) {
        Trellis::CurrencyManager::Instance().Spend(price);
    } else {
        Platform::Prefs::SetInt(kFreePickerKey, 1);
    }
}

// A cup stays in its cell's subtree until it is put into a box, so the cup of a cell is found
// whatever it is doing: locked, hidden, walking to a slot or standing in one.
Coffee* HelperController::FirstCupOfTheAskedKind() const {
    for (std::size_t i = 0; i < coffeeSlots->ChildCount(); ++i) {
        Coffee* cup = coffeeSlots->Child(i).GetComponentInChildren<Coffee>();
        if (cup && cup->coffeeType == boxController->currentRequiredCoffee) {
            return cup;
        }
    }
    return nullptr;
}

}  // namespace Brewline
