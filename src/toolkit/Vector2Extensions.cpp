/*
 * Rotates a 2D vector with the usual sine and cosine matrix and rescales its length linearly,
 * working on copies.
 */
#include "toolkit/Vector2Extensions.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace Trellis::Extension {

glm::vec2 Vector2Extensions::Rotate(glm::vec2 v, float degrees) {
    // The factor is π/180: 90 degrees becomes about 1.5708 and turns (1, 0) into about (0, 1).
    const float radians = degrees * 0.017453292f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

glm::vec2 Vector2Extensions::RemapMagnitude(glm::vec2 target, float fromMin, float fromMax,
                                            float toMin, float toMax) {
    const float m = glm::length(target);
    const float n = (toMax - toMin) * ((m - fromMin) / (fromMax - fromMin)) + toMin;
    // (3, 4) has length 5; mapped from 0..10 to 0..1, n is 0.5 and the result (0.3, 0.4).
    return m > 0.00001f ? target / m * n : glm::vec2(0.0f);
}

}  // namespace Trellis::Extension
