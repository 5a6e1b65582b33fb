#pragma once

#include "economy/IBalance.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class SceneObject;
class UIText;
}  // namespace Platform

namespace Trellis::UI {

/// Shows the coin balance, abbreviated (1234 is "1.23K"), and answers every change, up or down,
/// with a pulse of the coin picture and a light vibration: during the level-complete coin burst
/// that is one pulse per landing coin. Told by the currency manager, which finds it at start-up
/// whether its screen is shown or not.
class BalanceIndicator final : public Platform::Behaviour, public IBalance {
public:
    /// Scale added at the height of the coin's pulse, and its length in seconds.
    static constexpr float kPunch = 0.4f;
    static constexpr float kPunchSeconds = 0.1f;

    /// Designer-set: the amount; may be unset.
    Platform::UIText* _text = nullptr;
    /// Designer-set: the coin picture next to the amount; may be unset (no pulse).
    Platform::SceneObject* coinIcon = nullptr;

    void OnBalanceChanged(double balance) override;
};

}  // namespace Trellis::UI
