#pragma once

#include <functional>

#include "platform/scene/Behaviour.h"

namespace Platform {
class SlicedFilledImage;
class UIText;
}  // namespace Platform

namespace Trellis::UI {

/// The experience bar: the integer part of an experience value counts the levels completed, the
/// fraction is the progress within the current one. The label shows the current level, the value
/// rounded up (2.3 shows 3, 2.0 shows 2); the bar shows the fraction.
class EXPBar final : public Platform::Behaviour {
public:
    /// Fill speed of the animated bar: bars per second.
    static constexpr float SPEED = 1.0f;

    /// Designer-set; may be unset (then SetLevel shows nothing on that part).
    Platform::SlicedFilledImage* _fill = nullptr;
    Platform::UIText* _level = nullptr;

    /// Shows `xp`. `instant`: at once. Otherwise the bar fills at SPEED to the new fraction when
    /// it is ahead of the bar (the label unchanged); when it is not (a level was crossed, or the
    /// fraction equals the bar), the bar fills to the end first, then starts empty with the new
    /// label and fills to the fraction.
    void SetLevel(float xp, bool instant);

private:
    void ShowLevel(float xp);
    void FillTo(float amount, std::function<void()> onComplete = nullptr);
};

}  // namespace Trellis::UI
