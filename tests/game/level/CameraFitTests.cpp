#include "game/level/CameraFit.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace Brewline {
namespace {

// A camera looking straight down (its up axis is world +Z, its right world +X) from above the
// origin, on a view half as wide as it is high.
const glm::quat kDown = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
constexpr float kAspect = 0.5f;
const Framing kFraming{.margin = 0.05f, .topInset = 0.2f, .bottomInset = 0.1f};

TEST(FitOrthographic, AWideContentFillsTheWidthLessTheMarginsInTheBandsMiddle) {
    const Platform::Bounds content{{2.0f, 0.0f, 3.0f}, {12.0f, 1.0f, 5.0f}};
    const OrthographicView view =
        FitOrthographic(content, kDown, {0.0f, 20.0f, 0.0f}, kAspect, kFraming);
    const float viewWidth = 2.0f * view.size * kAspect;
    EXPECT_NEAR(10.0f / viewWidth, 0.9f, 1e-5f);
    EXPECT_NEAR(view.position.x, 7.0f, 1e-5f) << "centred across";
    EXPECT_NEAR(view.position.y, 20.0f, 1e-5f) << "never moved along the view";
    // The band runs from 0.1 to 0.8 of the height: its middle lies 0.05 of the height below the
    // view's middle, where the content's middle must show.
    const float viewHeight = 2.0f * view.size;
    EXPECT_NEAR(4.0f - view.position.z, -0.05f * viewHeight, 1e-4f);
}

TEST(FitOrthographic, ATallContentWidensTheViewToFitTheBand) {
    const Platform::Bounds content{{-1.0f, 0.0f, -10.0f}, {1.0f, 0.0f, 10.0f}};
    const OrthographicView view = FitOrthographic(content, kDown, {}, kAspect, kFraming);
    const float band = 2.0f * view.size * 0.7f;
    EXPECT_NEAR(band, 20.0f, 1e-4f) << "the content's depth fills the band";
}

}  // namespace
}  // namespace Brewline
