#pragma once

#include <cstdint>
#include <vector>

#include "core/Singleton.h"

namespace Trellis {

/// Coins and premium currency. Today it holds the persisted balances; spending, earning and the
/// balance listeners arrive with the economy.
class CurrencyManager : public Singleton<CurrencyManager> {
public:
    /// Coin balance. Persisted, default 0.
    static inline double _balance = 0.0;
    /// Premium balance. Persisted, default 0.
    static inline std::uint32_t _premiumBalance = 0;
};

}  // namespace Trellis
