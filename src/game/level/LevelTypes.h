#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace Brewline {

/// Which list a level belongs to: the normal run, or one of the two challenge lists.
enum class LevelTypes : std::int32_t {
    Normal = 0,
    Hard = 1,
    Legendary = 2,
};

/// Every type with its content name, in value order.
inline constexpr std::array<std::pair<const char*, LevelTypes>, 3> kLevelTypesNames{{
    {"Normal", LevelTypes::Normal},
    {"Hard", LevelTypes::Hard},
    {"Legendary", LevelTypes::Legendary},
}};

}  // namespace Brewline
