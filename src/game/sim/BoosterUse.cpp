/*
 * Prices the HUD's boosters for a solver and presses their buttons in play. Offer takes a snapshot
 * of prices, free uses and balance, and Pays judges a plan by that snapshot without touching the
 * game. Press and PressIfFailing act on the live buttons instead and add each press to _count.
 * Offer and both press methods need the level's HelperController and the HUD; without them there
 * is a default offer or no press.
 */
#include "game/sim/BoosterUse.h"

#include "economy/CurrencyManager.h"
#include "game/boosters/HelperController.h"
#include "game/boxline/BoxController.h"
#include "game/holders/CupHolderController.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/GameUI.h"
#include "ui/UI.h"

namespace Brewline::Sim {
namespace {

Trellis::UI::GameUI* Hud() {
    Trellis::UI::UI* root = Trellis::UI::UI::TryInstance();
    return root ? root->gameUI : nullptr;
}

// Shown on the HUD (a booster not yet unlocked is hidden) and taking clicks. The rewind button
// is disabled between moves, which leaves it shown.
bool Shown(const Platform::Button* button) {
    return button && button->Object().ActiveInHierarchy() && button->IsInteractable();
}

// The free use is left for as long as the number stored under `freeKey` is 0.
BoosterOffer::Item ItemOf(const Platform::Button* button, int price, const char* freeKey) {
    return {.offered = Shown(button),
            .price = price,
            .freeUseLeft = Platform::Prefs::GetInt(freeKey) == 0};
}

// Coins that `count` uses of `item` cost beyond its free use; false when it is not offered.
bool AddCost(const BoosterOffer::Item& item, int count, double& cost) {
    // A booster that the plan does not use adds no cost and need not be on offer.
    if (count <= 0) {
        return true;
    }
    // At a price of 100 with the free use left, three uses add 200 and a single one adds nothing.
    cost += static_cast<double>(item.price) * (count - (item.freeUseLeft ? 1 : 0));
    return item.offered;
}

}  // namespace

BoosterCount& BoosterCount::operator+=(const BoosterCount& other) {
    rewinds += other.rewinds;
    bonusRows += other.bonusRows;
    pickers += other.pickers;
    return *this;
}

bool BoosterOffer::Pays(const Solver::Boosters& boosters) const {
    double cost = 0.0;
    // The chain stops at the first booster that is wanted but not offered. The cost is then
    // incomplete, but the result is false whatever it is. A plan that costs exactly the balance
    // can be paid.
    const bool offered = AddCost(bonusRow, boosters.bonusRow ? 1 : 0, cost) &&
                         AddCost(rewind, boosters.rewinds, cost) &&
                         AddCost(picker, boosters.pickers, cost);
    return offered && cost <= balance;
}

BoosterOffer BoosterUse::Offer(const Platform::SceneObject& level) {
    const auto* boosters = level.GetComponent<HelperController>();
    const Trellis::UI::GameUI* hud = Hud();
    if (!boosters || !hud) {
        return {};
    }
    BoosterOffer offer{
        .bonusRow = ItemOf(hud->bonusRow, hud->bonusRowPrice, HelperController::kFreeBonusRowKey),
        .rewind = ItemOf(hud->rewind, hud->rewindPrice, HelperController::kFreeRewindKey),
        .picker = ItemOf(hud->picker, hud->pickerPrice, HelperController::kFreePickerKey),
        .balance = Trellis::CurrencyManager::Balance()};
    // A bonus row that is already active is not on offer, even while its button is shown and takes
    // clicks. Press applies the same rule.
    offer.bonusRow.offered = offer.bonusRow.offered && !boosters->isBonusRowActive;
    return offer;
}

// Clicks the button as a pointer would, press before release, and then raises `bought`, for which
// Press hands in the matching field of _count. False means that nothing was clicked.
bool BoosterUse::PressIfAffordable(Platform::Button* button, int price, const char* freeKey,
                                   int& bought) {
    if (!button || !button->IsUsable() || !Trellis::UI::GameUI::IsAffordable(price, freeKey)) {
        return false;
    }
    button->PointerPressed();
    button->PointerReleased(true);
    ++bought;
    return true;
}

bool BoosterUse::Press(Solver::MoveKind kind, const Platform::SceneObject& level) {
    const auto* boosters = level.GetComponent<HelperController>();
    Trellis::UI::GameUI* hud = Hud();
    if (!boosters || !hud) {
        return false;
    }
    switch (kind) {
        case Solver::MoveKind::BonusRow:
            return !boosters->isBonusRowActive &&
                   PressIfAffordable(hud->bonusRow, hud->bonusRowPrice,
                                     HelperController::kFreeBonusRowKey, _count.bonusRows);
        case Solver::MoveKind::Picker:
            return PressIfAffordable(hud->picker, hud->pickerPrice,
                                     HelperController::kFreePickerKey, _count.pickers);
        case Solver::MoveKind::Rewind:
            return PressIfAffordable(hud->rewind, hud->rewindPrice,
                                     HelperController::kFreeRewindKey, _count.rewinds);
        // A tap on a cup has no booster button, so it ends in false like a press that failed.
        case Solver::MoveKind::Tap:
            break;
    }
    return false;
}

std::optional<Solver::MoveKind> BoosterUse::PressIfFailing(const Platform::SceneObject& level) {
    const auto* row = level.GetComponentInChildren<CupHolderController>();
    const auto* boosters = level.GetComponent<HelperController>();
    // A row that still has room is not failing, so no booster is spent on it.
    if (!row || !row->isFull || !boosters) {
        return std::nullopt;
    }
    const BoxController* line = boosters->boxController;
    const bool pickerTakes = line && line->coffeeSlotsChecked && line->pickerCanBeUsed;
    // Tried in this order, and the first press that succeeds ends the call, so one call uses at
    // most one booster. The picker is passed over unless the box line has its slots checked and
    // can take a picker now; the rewind is then next.
    for (const Solver::MoveKind kind :
         {Solver::MoveKind::BonusRow, Solver::MoveKind::Picker, Solver::MoveKind::Rewind}) {
        if ((kind != Solver::MoveKind::Picker || pickerTakes) && Press(kind, level)) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace Brewline::Sim
