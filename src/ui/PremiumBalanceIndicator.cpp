/*
 * Turns each premium balance it is told of into label text, or does nothing without a label.
 */
#include "ui/PremiumBalanceIndicator.h"

#include <string>

#include "platform/ui/UIText.h"

namespace Trellis::UI {

void PremiumBalanceIndicator::OnPremiumBalanceChanged(std::uint32_t balance) {
    if (_text) {
        _text->SetText(std::to_string(balance) + "<sprite=2>");
    }
}

}  // namespace Trellis::UI
