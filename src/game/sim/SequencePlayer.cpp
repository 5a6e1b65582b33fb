#include "game/sim/SequencePlayer.h"

#include <algorithm>
#include <stdexcept>

#include "game/board/Coffee.h"
#include "game/boosters/HelperController.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "platform/scene/SceneObject.h"

namespace Brewline::Sim {
namespace {

// A cup pulled from its slot keeps its state for one frame before it walks: `pickerUsed` marks
// it from the pull on.
bool IsOnTheMove(const Coffee& cup) {
    switch (cup.coffeStage) {
        case CoffeeStates::Moving:
            return !cup.atCoffeeSlot || cup.pickerUsed;
        case CoffeeStates::MovingToCustomer:
        case CoffeeStates::CoffeePickedup:
            return true;
        default:
            return false;
    }
}

bool HasBoxesToServe(const BoxController& line) {
    const bool called = std::all_of(line.coffeeBoxes.begin(), line.coffeeBoxes.end(),
                                    [](const CoffeeBox* box) { return box->isServed; });
    return !called ||
           (line.currentBox && line.currentBox->receivedCoffee < BoxController::kCupsPerBox);
}

bool RowHoldsWhatTheStationPulls(const BoxController& line) {
    const CupHolderController& row = *line.cupHolderController;
    return line.currentBox->coffeeOnTheWay < BoxController::kCupsPerBox &&
           std::any_of(row.cupHolders.begin(), row.cupHolders.end(), [&](const CupHolder* slot) {
               return slot->currentCoffee && slot->coffeeIsHere &&
                      slot->currentCoffee->coffeeType == line.currentRequiredCoffee;
           });
}

}  // namespace

bool IsBoardAtRest(const Platform::SceneObject& level) {
    const std::vector<Coffee*> cups = level.GetComponentsInChildren<Coffee>();
    if (std::any_of(cups.begin(), cups.end(),
                    [](const Coffee* cup) { return IsOnTheMove(*cup); })) {
        return false;
    }
    for (const BoxController* line : level.GetComponentsInChildren<BoxController>()) {
        if (!line->cupHolderController || !HasBoxesToServe(*line)) {
            continue;
        }
        if (!line->boxAtStation || RowHoldsWhatTheStationPulls(*line)) {
            return false;
        }
    }
    return true;
}

const Platform::SceneObject* SequencePlayer::NextTap(long /*frame*/, double /*seconds*/,
                                                     const Platform::SceneObject& level) {
    if (_next >= _steps.size() || !IsBoardAtRest(level)) {
        return nullptr;
    }
    const std::string& step = _steps[_next++];
    if (UseBooster(step, level)) {
        return nullptr;
    }
    const Platform::SceneObject* target = level.Find(step);
    if (!target) {
        throw std::runtime_error("level \"" + level.Name() + "\" has no \"" + step + "\" to tap");
    }
    return target;
}

bool SequencePlayer::UseBooster(const std::string& step, const Platform::SceneObject& level) {
    const bool bonusRow = step == "BonusRow";
    const bool rewind = step.starts_with("Rewind ");
    const bool picker = step.starts_with("Picker ");
    if (!bonusRow && !rewind && !picker) {
        return false;
    }
    HelperController* boosters = level.GetComponent<HelperController>();
    if (!boosters) {
        throw std::runtime_error("level \"" + level.Name() + "\" has no HelperController for \"" +
                                 step + "\"");
    }
    if (bonusRow) {
        boosters->ActivateBonusRow();
    } else if (rewind) {
        boosters->ActivateRewind();
    } else {
        boosters->ActivatePicker(0);
    }
    return true;
}

}  // namespace Brewline::Sim
