#pragma once

#include <cstdint>

namespace Platform {

/// The standard Penner easing curves. Each maps progress t in [0, 1] to an eased value that is
/// exactly 0 at t = 0 and exactly 1 at t = 1; Back and Elastic leave [0, 1] on the way.
/// Back uses the overshoot 1.70158 (InOutBack 1.70158 × 1.525).
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The library's default ease, used wherever game code names no ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased value of `ease` at progress `t`; t is clamped to [0, 1] first.
[[nodiscard]] float EaseValue(Ease ease, float t);

}  // namespace Platform
