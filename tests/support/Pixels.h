#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Color.h"
#include "platform/render/Image.h"

namespace Testing {

/// Each colour channel (red, green, blue) of `actual` within `tolerance` (0..1) of `expected`'s;
/// the failure names both colours.
inline ::testing::AssertionResult ColorNear(const Platform::Color& actual,
                                            const Platform::Color& expected, float tolerance) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(actual[c] - expected[c]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "colour (" << actual.r << ", " << actual.g << ", " << actual.b
                   << ") is not near (" << expected.r << ", " << expected.g << ", " << expected.b
                   << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

/// The pixels of `image` (a screenshot of what `camera` shows) in the square of half-size
/// `radius` pixels round the projection of `world` for which `test(colour)` holds.
template <typename Test>
int CountPixelsAround(const Platform::Image& image, const Platform::Camera& camera, glm::vec3 world,
                      int radius, Test test) {
    const glm::vec3 s = camera.WorldToScreenPoint(world);
    const int cx = static_cast<int>(s.x);
    const int cy = image.height - 1 - static_cast<int>(s.y);  // screen rows count from the bottom
    int count = 0;
    for (int y = std::max(cy - radius, 0); y <= std::min(cy + radius, image.height - 1); ++y) {
        for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, image.width - 1); ++x) {
            count += test(image.PixelAt(x, y)) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace Testing
