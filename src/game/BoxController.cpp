/*
 * Counts a served cup into the box at the station; with no box there, the call does nothing.
 */
#include "game/BoxController.h"

#include "game/CoffeeBox.h"

namespace Brewline {

void BoxController::HandleCoffee() {
    if (currentBox) {
        currentBox->receivedCoffee += 1;
    }
}

}  // namespace Brewline
