#pragma once

#include <cstdint>

namespace Trellis {

/// The game's nine kinds of vibration feedback, each played as one preset pattern.
enum class HapticType : std::int32_t {
    SelectionChange = 0,
    Light = 1,
    Medium = 2,
    Heavy = 3,
    Success = 4,
    Warning = 5,
    Failure = 6,
    Rigid = 7,
    Soft = 8,
};

}  // namespace Trellis
