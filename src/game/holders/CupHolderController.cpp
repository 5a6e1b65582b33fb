#include "game/holders/CupHolderController.h"

#include <algorithm>

#include "core/Game.h"
#include "game/holders/CupHolder.h"
#include "platform/time/Time.h"

namespace Brewline {

// Slots are only read here; locked flags are counted as they stand now, after the slots' own
// first frames when they run earlier in the engine's order.
void CupHolderController::Start() {
    activeCupHolderCounter =
        static_cast<int>(std::count_if(cupHolders.begin(), cupHolders.end(),
                                       [](const CupHolder* slot) { return !slot->isLocked; }));
}

CupHolder* CupHolderController::GetFirstEmptyCupHolder() const {
    for (CupHolder* slot : cupHolders) {
        if (!slot->currentCoffee && !slot->isLocked) {
            return slot;
        }
    }
    return nullptr;
}

bool CupHolderController::LacksArrivedCup(const CupHolder& slot) {
    return !slot.isLocked && !slot.coffeeIsHere;
}

void CupHolderController::CheckCupHolderSlots() {
    if (std::any_of(cupHolders.begin(), cupHolders.end(),
                    [](const CupHolder* slot) { return LacksArrivedCup(*slot); })) {
        cupHolderCounter = 0;
    }
    CheckIfFull();
}

// The counter is kept across calls and capped, not recomputed: a call that finds the row full
// restarts the countdown at 1.5 s.
void CupHolderController::CheckIfFull() {
    for (const CupHolder* slot : cupHolders) {
        if (LacksArrivedCup(*slot)) {
            cupHolderCounter = 0;
            failTimer = 0.0f;
            isFull = false;
            break;
        }
        if (cupHolderCounter < activeCupHolderCounter) {
            cupHolderCounter += 1;
        }
    }
    if (cupHolderCounter >= activeCupHolderCounter) {
        failTimer = kFailSeconds;
        isFull = true;
    }
}

void CupHolderController::Update() {
    if (levelCompleted || levelFailed || newBoxOnTheWay || !isFull) {
        return;
    }
    if (failTimer > 0.0f) {
        failTimer -= Platform::Time::DeltaTime();
        return;
    }
    levelFailed = true;
    Trellis::Core::Game::LevelFail();
}

}  // namespace Brewline
