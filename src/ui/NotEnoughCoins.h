#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

namespace Platform {
class RectTransform;
class UIText;
}  // namespace Platform

namespace Trellis::UI {

/// The short message that rises, fades and vanishes when a booster is tapped that the balance
/// cannot pay for. Fire and forget: a ping while one runs is ignored, so quick taps never stack
/// messages.
///
/// One ping: 0 to 0.35 s it rises to anchored y 100 on real time, the text fading in over the
/// first 0.25 s; 0.35 to 0.6 s it rises on to y 150 on game time while the text fades out; then
/// it is back at rest: anchored at (0, 0), opaque, its object inactive.
///
/// Sits on the message's own object (inactive at rest), which has a RectTransform and a text
/// label among its descendants.
class NotEnoughCoins final : public Platform::Behaviour {
public:
    /// The anchored position the message returns to.
    static constexpr glm::vec2 _defaultPos{0.0f, 0.0f};
    static constexpr float kRiseY = 100.0f;
    static constexpr float kRiseSeconds = 0.35f;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kDriftY = 150.0f;
    static constexpr float kDriftSeconds = 0.25f;

    /// Shows the message once, unless it is showing.
    void Ping();
    /// Back to rest and hidden; ends each ping.
    void Clear();

    /// Fetches the text label and the rectangle.
    void OnEnable() override;

private:
    void Drift();

    Platform::UIText* _text = nullptr;
    Platform::RectTransform* _rectTransform = nullptr;
    /// The movement tween running now; inactive at rest.
    Platform::Tween _tween;
};

}  // namespace Trellis::UI
