#pragma once

#include <cstdint>

namespace Trellis {

/// Something that shows the premium balance; collected and told like IBalance.
class IPremiumBalance {
public:
    virtual ~IPremiumBalance() = default;
    virtual void OnPremiumBalanceChanged(std::uint32_t balance) = 0;
};

}  // namespace Trellis
