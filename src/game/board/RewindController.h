#pragma once

#include "game/board/CoffeeStates.h"
#include "platform/scene/Behaviour.h"

namespace Brewline {

class Coffee;

/// On each cup: the neighbours its four rewind volumes recorded at its last departure, with the
/// state each had then, so that a rewind can lock them again. Each departure starts with no
/// records: a record kept from an earlier one would name a neighbour that has left its cell
/// since, and the rewind would lock it wherever it stands now (in the holder row, say).
class RewindController final : public Platform::Behaviour {
public:
    Coffee* coffee01 = nullptr;
    Coffee* coffee02 = nullptr;
    Coffee* coffee03 = nullptr;
    Coffee* coffee04 = nullptr;
    CoffeeStates coffeeState01 = CoffeeStates::Locked;
    CoffeeStates coffeeState02 = CoffeeStates::Locked;
    CoffeeStates coffeeState03 = CoffeeStates::Locked;
    CoffeeStates coffeeState04 = CoffeeStates::Locked;

    /// Puts the recorded neighbours back into their recorded states (the rewind booster).
    void SetCoffeeStatesBack();
    /// Forgets every record; a departure's volumes then record afresh.
    void Clear();
    /// Fills record `triggerId` (1 to 4; others are ignored) with `coffee` and its state now.
    void Record(int triggerId, Coffee& coffee);
};

}  // namespace Brewline
