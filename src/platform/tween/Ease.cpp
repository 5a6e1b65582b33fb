#include "platform/tween/Ease.h"

// Only the curves: <tweeny/tweeny.h> itself does not build on g++ 12 without <cstdint> first,
// and nothing else of the library is used.
#include <tweeny/easing.h>

namespace Platform {
namespace {

// tweeny's curves are evaluated on 0..1 only: its exponential curves miss the end points by
// 2^-10 and its bounceIn is wrong for a non-zero start, and both faults vanish there once the
// end points are pinned by the caller.
template <typename Curve>
float Unit(const Curve& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}

float Curve(Ease ease, float t) {
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return Unit(E::linear, t);
        case Ease::InSine:
            return Unit(E::sinusoidalIn, t);
        case Ease::OutSine:
            return Unit(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return Unit(E::sinusoidalInOut, t);
        case Ease::InQuad:
            return Unit(E::quadraticIn, t);
        case Ease::OutQuad:
            return Unit(E::quadraticOut, t);
        case Ease::InOutQuad:
            return Unit(E::quadraticInOut, t);
        case Ease::InCubic:
            return Unit(E::cubicIn, t);
        case Ease::OutCubic:
            return Unit(E::cubicOut, t);
        case Ease::InOutCubic:
            return Unit(E::cubicInOut, t);
        case Ease::InQuart:
            return Unit(E::quarticIn, t);
        case Ease::OutQuart:
            return Unit(E::quarticOut, t);
        case Ease::InOutQuart:
            return Unit(E::quarticInOut, t);
        case Ease::InQuint:
            return Unit(E::quinticIn, t);
        case Ease::OutQuint:
            return Unit(E::quinticOut, t);
        case Ease::InOutQuint:
            return Unit(E::quinticInOut, t);
        case Ease::InExpo:
            return Unit(E::exponentialIn, t);
        case Ease::OutExpo:
            return Unit(E::exponentialOut, t);
        case Ease::InOutExpo:
            return Unit(E::exponentialInOut, t);
        case Ease::InCirc:
            return Unit(E::circularIn, t);
        case Ease::OutCirc:
            return Unit(E::circularOut, t);
        case Ease::InOutCirc:
            return Unit(E::circularInOut, t);
        case Ease::InElastic:
            return Unit(E::elasticIn, t);
        case Ease::OutElastic:
            return Unit(E::elasticOut, t);
        case Ease::InOutElastic:
            return Unit(E::elasticInOut, t);
        case Ease::InBack:
            return Unit(E::backIn, t);
        case Ease::OutBack:
            return Unit(E::backOut, t);
        case Ease::InOutBack:
            return Unit(E::backInOut, t);
        case Ease::InBounce:
            return Unit(E::bounceIn, t);
        case Ease::OutBounce:
            return Unit(E::bounceOut, t);
        case Ease::InOutBounce:
            return Unit(E::bounceInOut, t);
    }
    return t;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // Pinned so that every tween starts and ends exactly on its values.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return Curve(ease, t);
}

}  // namespace Platform
