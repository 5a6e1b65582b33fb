#pragma once

#include <cstdint>

namespace Trellis::Audio {

/// The game's seven sound effects.
enum class AudioItemType : std::int32_t {
    Pop = 0,
    Collect = 1,
    Confetti = 2,
    LevelComplete = 3,
    LevelFail = 4,
    Bomb = 5,
    BombDefuse = 6,
};

}  // namespace Trellis::Audio
