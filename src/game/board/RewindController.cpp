/*
 * Holds up to four pairs of neighbour and state, filled one at a time by number and played back
 * together through the cups themselves. A null cup pointer marks an empty record.
 */
#include "game/board/RewindController.h"

#include <array>
#include <utility>

#include "game/board/Coffee.h"

namespace Brewline {

void RewindController::SetCoffeeStatesBack() {
    const std::array<std::pair<Coffee*, CoffeeStates>, 4> records{{
        {coffee01, coffeeState01},
        {coffee02, coffeeState02},
        {coffee03, coffeeState03},
        {coffee04, coffeeState04},
    }};
    for (const auto& [coffee, state] : records) {
        if (coffee) {
            coffee->ResetStatementOnRewind(state);
        }
    }
}

// The states may stay stale, since playback skips a record without a cup and Record writes both
// halves.
void RewindController::Clear() {
    coffee01 = coffee02 = coffee03 = coffee04 = nullptr;
}

void RewindController::Record(int triggerId, Coffee& coffee) {
    const std::array<std::pair<Coffee**, CoffeeStates*>, 4> records{{
        {&coffee01, &coffeeState01},
        {&coffee02, &coffeeState02},
        {&coffee03, &coffeeState03},
        {&coffee04, &coffeeState04},
    }};
    if (triggerId < 1 || triggerId > 4) {
        return;
    }
    // Id 1 fills the first record; a later cup with the same id replaces the earlier one.
    const auto& [recordedCoffee, recordedState] = records[static_cast<std::size_t>(triggerId - 1)];
    *recordedCoffee = &coffee;
    *recordedState = coffee.coffeStage;
}

}  // namespace Brewline
