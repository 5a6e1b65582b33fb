#pragma once

#include <cstdint>

namespace Platform {

/// The one seedable source of random numbers of the whole process.
class Random {
public:
    /// Reseeds the source; the same seed gives the same sequence.
    static void InitState(std::uint32_t seed);

    /// A whole number in [minInclusive, maxExclusive); returns minInclusive when the range is
    /// empty.
    static int Range(int minInclusive, int maxExclusive);

    /// A number in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);

    /// A number in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }
};

}  // namespace Platform
