#pragma once

#include <cstdint>

#include "core/IInit.h"
#include "core/Singleton.h"
#include "platform/base/Event.h"

namespace Trellis {

/// The player's two balances: coins (a 64-bit float) and a premium currency (an unsigned
/// count). The only place that changes them. Listeners (IBalance, IPremiumBalance) are collected
/// once, at Init, from every behaviour of the loaded scenes, inactive ones included, and told
/// the new value synchronously before a setter returns; a listener created later is never told.
/// The balances are persisted by the save system and written at its save moments, not on each
/// change. All state is static; main thread only.
class CurrencyManager : public Singleton<CurrencyManager>, public IInit {
public:
    /// The starting value of both balances (their persisted default).
    static constexpr int DEFAULT_STARTING_BALANCE = 0;

    /// Coins. Persisted, default 0.
    static inline double _balance = 0.0;
    /// Premium currency. Persisted, default 0.
    static inline std::uint32_t _premiumBalance = 0;

    /// Raised with the amount after a coin gain, once the listeners have the new balance.
    static inline Platform::Event<double> OnGain;
    /// Raised with the amount after a coin spend, once the listeners have the new balance.
    static inline Platform::Event<double> OnSpend;
    /// Raised with the amount after a premium gain, once the listeners have been told.
    static inline Platform::Event<std::uint32_t> OnPremiumGain;
    /// Raised with the amount after a premium spend, once the listeners have been told.
    static inline Platform::Event<std::uint32_t> OnPremiumSpend;
    /// Declared for listeners that want no amount; nothing raises it yet (the balance
    /// listeners and OnGain / OnSpend carry every change).
    static inline Platform::Event<> OnBalanceChange;

    [[nodiscard]] static double Balance() { return _balance; }
    /// Stores `balance`, then tells every IBalance listener.
    static void SetBalance(double balance);
    [[nodiscard]] static std::uint32_t PremiumBalance() { return _premiumBalance; }
    /// Stores `balance`, then tells every IPremiumBalance listener.
    static void SetPremiumBalance(std::uint32_t balance);

    /// Collects the listeners (each held once, however often found) and tells the coin
    /// listeners the coin balance, then the premium listeners the premium balance.
    void Init() override;

    /// True when `amount` <= the coin balance.
    [[nodiscard]] bool HasEnoughBalance(double amount) const;
    /// Adds `gainedAmount` (listeners told), then raises OnGain.
    void Gain(double gainedAmount);
    /// Subtracts `spentAmount` (listeners told), then raises OnSpend. Unchecked: ask
    /// HasEnoughBalance first; an overspend leaves a negative balance.
    void Spend(double spentAmount);

    /// True when the premium balance >= `amount`.
    [[nodiscard]] bool HasEnoughPremiumBalance(std::uint32_t amount) const;
    /// Adds `gainedAmount` (listeners told), then raises OnPremiumGain.
    void PremiumGain(std::uint32_t gainedAmount);
    /// Subtracts `spentAmount` (listeners told), then raises OnPremiumSpend. The balance is
    /// unsigned: `spentAmount` must not exceed it (ask HasEnoughPremiumBalance first).
    void PremiumSpend(std::uint32_t spentAmount);
};

}  // namespace Trellis
