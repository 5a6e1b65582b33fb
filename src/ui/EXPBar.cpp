/*
 * Turns an experience value into a bar fraction and a level label, either at once or through
 * tweens. A crossing is animated as two tweens in sequence, with the label changed between them.
 */
#include "ui/EXPBar.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/tween/TweenSystem.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/UIText.h"

namespace Trellis::UI {
namespace {

// A bar that starts again after a crossing begins just above empty.
constexpr float kSmallestPositive = std::numeric_limits<float>::denorm_min();

}  // namespace

void EXPBar::SetLevel(float xp, bool instant) {
    const float target = std::fmod(xp, 1.0f);
    if (instant) {
        if (_fill) {
            _fill->SetFillAmount(target);
        }
        ShowLevel(xp);
        return;
    }
    if (!_fill) {
        return;
    }
    if (target > _fill->FillAmount()) {
        FillTo(target);
        return;
    }
    // From a bar at 0.8, an xp of 2.3 fills to 1, restarts near empty and fills to 0.3. The Ref
    // lets the callback notice that the bar was destroyed meanwhile.
    FillTo(1.0f, [bar = Platform::Ref(this), xp, target] {
        if (!bar) {
            return;
        }
        bar->_fill->SetFillAmount(kSmallestPositive);
        // The tiny addition only matters at xp 0, which then rounds up to 1; at 2.0 it is lost in
        // rounding.
        bar->ShowLevel(xp + kSmallestPositive);
        bar->FillTo(target);
    });
}

void EXPBar::ShowLevel(float xp) {
    if (_level) {
        _level->SetText(std::to_string(static_cast<long long>(std::ceil(xp))));
    }
}

void EXPBar::FillTo(float amount, std::function<void()> onComplete) {
    Platform::Tweens().FillTo(*_fill, amount, SPEED,
                              {.speedBased = true, .onComplete = std::move(onComplete)});
}

}  // namespace Trellis::UI
