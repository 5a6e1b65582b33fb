#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace Brewline {

/// Where a customer box stands in its life on the conveyor.
enum class BoxStates : std::int32_t {
    /// Waiting in line (also while it is called up to the station).
    Queue = 0,
    /// At the serving station, accepting cups.
    Service = 1,
    /// Full, driving away.
    Leaving = 2,
};

/// Every state with its content name, in value order.
inline constexpr std::array<std::pair<const char*, BoxStates>, 3> kBoxStatesNames{{
    {"Queue", BoxStates::Queue},
    {"Service", BoxStates::Service},
    {"Leaving", BoxStates::Leaving},
}};

}  // namespace Brewline
