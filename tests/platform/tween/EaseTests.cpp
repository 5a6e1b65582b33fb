/*
 * Checks EaseValue against the same curves worked out in double precision. References pairs each
 * ease with a curve, many of them derived from an in curve by mirroring it or joining two halves,
 * and the sweep test compares the two at 199 points between the ends. The other tests cover
 * clamping outside 0 to 1, the size of the overshoot and the default ease.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string_view>
#include <vector>

#include "platform/tween/Ease.h"

namespace Platform {
namespace {

// The standard Penner curves, written out independently in double precision.
constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
// InOut halves the in curve, which would halve its dip too. The larger factor, about 2.595, dips
// to about -0.2, so half of it is again about -0.1.
constexpr double kBackInOut = kBack * 1.525;

// Four parabolas of equal steepness. The first meets 1 at t = 1 / d, since n = d * d; the others
// are centred by the shift of t and lifted so that they peak at 1 as well. For t = 0.5 the second
// applies: t becomes about -0.04545 and the result is 0.015625 + 0.75 = 0.765625.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// In-out curves built from an in curve, as the standard set defines them.
double InOut(double t, const std::function<double(double)>& in) {
    // With the square as in, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    // The halves meet at 0.5 because in(1) is 1.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

struct Reference {
    Ease ease;
    std::string_view name;
    std::function<double(double)> curve;
};

std::vector<Reference> References() {
    const auto power = [](int n) { return [n](double t) { return std::pow(t, n); }; };
    const auto inSine = [](double t) { return 1 - std::cos(t * kPi / 2); };
    // 2 to the power -10 is about 0.001, not 0, so the start needs its own case.
    const auto inExpo = [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); };
    const auto inCirc = [](double t) { return 1 - std::sqrt(1 - t * t); };
    const auto inBack = [](double t) { return (kBack + 1) * t * t * t - kBack * t * t; };
    const auto inBackInOut = [](double t) {
        return (kBackInOut + 1) * t * t * t - kBackInOut * t * t;
    };
    const auto inElastic = [](double t) {
        return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * 2 * kPi / 3);
    };
    const auto inBounce = [](double t) { return 1 - OutBounce(1 - t); };
    const auto out = [](const std::function<double(double)>& in) {
        // The curve is copied into the lambda because the table outlives this function's locals.
        return [in](double t) { return 1 - in(1 - t); };
    };
    const auto inOut = [](const std::function<double(double)>& in) {
        return [in](double t) { return InOut(t, in); };
    };
    return {
        {Ease::Linear, "Linear", [](double t) { return t; }},
        {Ease::InSine, "InSine", inSine},
        {Ease::OutSine, "OutSine", [](double t) { return std::sin(t * kPi / 2); }},
        {Ease::InOutSine, "InOutSine", [](double t) { return -(std::cos(kPi * t) - 1) / 2; }},
        {Ease::InQuad, "InQuad", power(2)},
        {Ease::OutQuad, "OutQuad", out(power(2))},
        {Ease::InOutQuad, "InOutQuad", inOut(power(2))},
        {Ease::InCubic, "InCubic", power(3)},
        {Ease::OutCubic, "OutCubic", out(power(3))},
        {Ease::InOutCubic, "InOutCubic", inOut(power(3))},
        {Ease::InQuart, "InQuart", power(4)},
        {Ease::OutQuart, "OutQuart", out(power(4))},
        {Ease::InOutQuart, "InOutQuart", inOut(power(4))},
        {Ease::InQuint, "InQuint", power(5)},
        {Ease::OutQuint, "OutQuint", out(power(5))},
        {Ease::InOutQuint, "InOutQuint", inOut(power(5))},
        {Ease::InExpo, "InExpo", inExpo},
        {Ease::OutExpo, "OutExpo", out(inExpo)},
        {Ease::InOutExpo, "InOutExpo", inOut(inExpo)},
        {Ease::InCirc, "InCirc", inCirc},
        {Ease::OutCirc, "OutCirc", out(inCirc)},
        {Ease::InOutCirc, "InOutCirc", inOut(inCirc)},
        {Ease::InElastic, "InElastic", inElastic},
        {Ease::OutElastic, "OutElastic", out(inElastic)},
        {Ease::InOutElastic, "InOutElastic",
         [](double t) {
             // Written out because its period is 4.5 where InElastic has 3, so inOut(inElastic)
             // would be another curve.
             const double c = 2 * kPi / 4.5;
             const double s = std::sin((20 * t - 11.125) * c);
             return t < 0.5 ? -(std::pow(2, 20 * t - 10) * s) / 2
                            : std::pow(2, -20 * t + 10) * s / 2 + 1;
         }},
        {Ease::InBack, "InBack", inBack},
        {Ease::OutBack, "OutBack", out(inBack)},
        {Ease::InOutBack, "InOutBack", inOut(inBackInOut)},
        {Ease::InBounce, "InBounce", inBounce},
        {Ease::OutBounce, "OutBounce", OutBounce},
        {Ease::InOutBounce, "InOutBounce", inOut(inBounce)},
    };
}

TEST(Ease, EveryCurveMatchesTheStandardFormulaAndHitsItsEndsExactly) {
    const std::vector<Reference> references = References();
    // A missing row for an ease shows up here, not as a curve silently left out.
    ASSERT_EQ(references.size(), static_cast<std::size_t>(kEaseCount));
    for (const Reference& reference : references) {
        SCOPED_TRACE(reference.name);
        // The ends must be exact, which the formulas alone do not give: InElastic works out to
        // about -0.0005 at 0.
        EXPECT_EQ(EaseValue(reference.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(reference.ease, 1.0f), 1.0f);
        // Float evaluation against double reference; the sweep stops short of 0.999, where
        // the elastic curves are snapped to their end.
        for (int i = 1; i < 200; ++i) {
            const double t = i / 200.0;
            ASSERT_NEAR(EaseValue(reference.ease, static_cast<float>(t)), reference.curve(t), 2e-6)
                << "t = " << t;
        }
    }
}

TEST(Ease, ProgressOutsideZeroToOneIsClampedToTheEnds) {
    // Unclamped, the formulas would give about -4.29 here and 32 for InExpo at 1.5.
    EXPECT_EQ(EaseValue(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(Ease::InExpo, 1.5f), 1.0f);
}

TEST(Ease, BackCurvesOvershootByTheStandardAmount) {
    // OutBack peaks at 1.1 (to 4 places) for the overshoot 1.70158, InBack dips to -0.1.
    float peak = 0.0f;
    float dip = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        peak = std::max(peak, EaseValue(Ease::OutBack, t));
        dip = std::min(dip, EaseValue(Ease::InBack, t));
    }
    EXPECT_NEAR(peak, 1.1f, 1e-4f);
    EXPECT_NEAR(dip, -0.1f, 1e-4f);
}

TEST(Ease, DefaultEaseIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace Platform
