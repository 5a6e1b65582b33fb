/*
 * Draws from a single Mersenne Twister kept in Source, so both Range overloads advance one
 * sequence and the order of calls decides what each receives. The StaticReset entry reseeds it
 * with the default seed.
 */
#include "platform/base/Random.h"

#include <random>

#include "platform/base/StaticReset.h"

namespace Platform {
namespace {

constexpr std::uint32_t kDefaultSeed = 5489u;

std::mt19937& Source() {
    static std::mt19937 source(kDefaultSeed);
    return source;
}

const StaticReset resetRandom{"Platform::Random", [] { Random::InitState(kDefaultSeed); }};

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Source().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes its upper bound, hence the - 1: Range(0, 6) draws 0 to 5.
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(Source());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    // Inclusive at both ends: draw on a fine integer grid so that maxInclusive itself can come up.
    constexpr std::uint32_t kSteps = 1u << 24;
    // A draw of 0 gives t = 0 and 16777216 gives t = 1, both exact in a float.
    std::uniform_int_distribution<std::uint32_t> distribution(0, kSteps);
    const float t = static_cast<float>(distribution(Source())) / static_cast<float>(kSteps);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace Platform
