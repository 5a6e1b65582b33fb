#pragma once

namespace Trellis {

/// Something that shows or depends on the coin balance. Every behaviour implementing it that
/// exists at start-up (on an active object or not) is told the balance at CurrencyManager's
/// Init and after every change.
class IBalance {
public:
    virtual ~IBalance() = default;
    /// `balance`: the new coin balance (may be fractional, or negative after an unchecked spend).
    virtual void OnBalanceChanged(double balance) = 0;
};

}  // namespace Trellis
