#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace Brewline {

/// Where a cup is in its course from the board to a box.
enum class CoffeeStates : std::int32_t {
    /// Boxed in by its neighbours; a tap shows the sad face.
    Locked = 0,
    /// Free; a tap sends it to a holder slot.
    CanMove = 1,
    /// Sent to a holder slot: walking there or standing in it.
    Moving = 2,
    /// Walking from its slot to the box.
    MovingToCustomer = 3,
    /// Served: in the box. Final for play.
    CoffeeHandled = 4,
    /// Lifted by the picker; becomes CoffeeHandled in the same step.
    CoffeePickedup = 5,
};

/// Every state with its name, in value order.
inline constexpr std::array<std::pair<const char*, CoffeeStates>, 6> kCoffeeStatesNames{{
    {"Locked", CoffeeStates::Locked},
    {"CanMove", CoffeeStates::CanMove},
    {"Moving", CoffeeStates::Moving},
    {"MovingToCustomer", CoffeeStates::MovingToCustomer},
    {"CoffeeHandled", CoffeeStates::CoffeeHandled},
    {"CoffeePickedup", CoffeeStates::CoffeePickedup},
}};

}  // namespace Brewline
