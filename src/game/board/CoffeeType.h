#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace Brewline {

/// The kinds of coffee. The value names are also the names of the model children of cups and
/// boxes, so a renamed value must be renamed in content too.
enum class CoffeeType : std::int32_t {
    Coffee = 0,
    Latte = 1,
    Americano = 2,
    CaramelMacchiato = 3,
    PinkBerryRefresher = 4,
    WhiteMocha = 5,
    RainbowRefresher = 6,
    StrawberryFrappe = 7,
    IcedAmericano = 8,
    IcedCoffee = 9,
    IcedPeachedLemonade = 10,
    Frappe = 11,
    BubbleFrappuccino = 12,
    Rainbow = 13,
    Lemonade = 14,
    FrozenLemon = 15,
    BerryHibiscus = 16,
};

inline constexpr std::size_t kCoffeeTypeCount = 17;

/// Every kind with its name, in value order.
inline constexpr std::array<std::pair<const char*, CoffeeType>, kCoffeeTypeCount> kCoffeeTypeNames{{
    {"Coffee", CoffeeType::Coffee},
    {"Latte", CoffeeType::Latte},
    {"Americano", CoffeeType::Americano},
    {"CaramelMacchiato", CoffeeType::CaramelMacchiato},
    {"PinkBerryRefresher", CoffeeType::PinkBerryRefresher},
    {"WhiteMocha", CoffeeType::WhiteMocha},
    {"RainbowRefresher", CoffeeType::RainbowRefresher},
    {"StrawberryFrappe", CoffeeType::StrawberryFrappe},
    {"IcedAmericano", CoffeeType::IcedAmericano},
    {"IcedCoffee", CoffeeType::IcedCoffee},
    {"IcedPeachedLemonade", CoffeeType::IcedPeachedLemonade},
    {"Frappe", CoffeeType::Frappe},
    {"BubbleFrappuccino", CoffeeType::BubbleFrappuccino},
    {"Rainbow", CoffeeType::Rainbow},
    {"Lemonade", CoffeeType::Lemonade},
    {"FrozenLemon", CoffeeType::FrozenLemon},
    {"BerryHibiscus", CoffeeType::BerryHibiscus},
}};

/// "Latte" for CoffeeType::Latte; "" for a value outside the enumeration.
[[nodiscard]] constexpr std::string_view CoffeeTypeName(CoffeeType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kCoffeeTypeCount ? kCoffeeTypeNames[index].first : "";
}

}  // namespace Brewline
