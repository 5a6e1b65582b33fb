#pragma once

#include <cmath>

namespace Trellis::Extension {

class FloatExtensions {
public:
    FloatExtensions() = delete;

    /// |from − b| ≤ threshold (equal counts).
    [[nodiscard]] static bool Approximately(float from, float b, float threshold) {
        return std::fabs(from - b) <= threshold;
    }
    /// `from` mapped linearly from [fromMin, fromMax] to [toMin, toMax], not clamped. An empty
    /// source range divides by zero, as the mapping is written.
    [[nodiscard]] static float Remap(float from, float fromMin, float fromMax, float toMin,
                                     float toMax) {
        return (from - fromMin) / (fromMax - fromMin) * (toMax - toMin) + toMin;
    }
};

/// Comparisons as named calls, for code that passes them around.
class IntegerExtensions {
public:
    IntegerExtensions() = delete;

    [[nodiscard]] static bool LessThan(int a, int b) { return a < b; }
    [[nodiscard]] static bool LessThanOrEqual(int a, int b) { return a <= b; }
    [[nodiscard]] static bool GreaterThan(int a, int b) { return a > b; }
    [[nodiscard]] static bool GreaterThanOrEqual(int a, int b) { return a >= b; }
};

class ObjectExtensions {
public:
    ObjectExtensions() = delete;

    /// The negation of `current`'s own equality with `compared` (its type's operator==, which
    /// may be virtual), not of identity.
    template <typename A, typename B>
    [[nodiscard]] static bool NotEquals(const A& current, const B& compared) {
        return !(current == compared);
    }
};

}  // namespace Trellis::Extension
