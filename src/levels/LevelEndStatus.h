#pragma once

#include <cstdint>

namespace Trellis {

/// How a level ended, for level code that tracks it.
enum class LevelEndStatus : std::int32_t { NotEnded = 0, Fail = 1, Complete = 2 };

}  // namespace Trellis
