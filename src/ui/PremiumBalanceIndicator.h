#pragma once

#include "economy/IPremiumBalance.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class UIText;
}  // namespace Platform

namespace Trellis::UI {

/// Shows the premium balance as the plain number followed by the premium picture (7 is
/// "7<sprite=2>"). Told by the currency manager like the coin balance indicator.
class PremiumBalanceIndicator final : public Platform::Behaviour, public IPremiumBalance {
public:
    /// Designer-set; may be unset.
    Platform::UIText* _text = nullptr;

    void OnPremiumBalanceChanged(std::uint32_t balance) override;
};

}  // namespace Trellis::UI
