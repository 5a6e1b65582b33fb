/*
 * Checks how anchors, pivots, offsets and sizes turn into rectangles, both in screen pixels and in
 * the local positions of nested elements. Expected values are worked out in canvas units and then
 * multiplied by the canvas scale factor, with y growing upwards. One test changes the screen under
 * existing elements, one resizes a parent, and one rotates and scales an element to see where it
 * can be hit.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "UITestScene.h"
#include "platform/scene/Transform.h"

using Platform::RectTransform;
using Testing::RectDef;
using Testing::UITestScene;

namespace {

// Expected bounds in screen pixels, measured from the bottom left corner.
struct ScreenRect {
    glm::vec2 min;
    glm::vec2 max;
};

// Corners 0 and 2 are opposite, bottom left and top right, so these two describe a whole rectangle
// as long as it is not rotated. The tolerance of 0.001 pixel absorbs rounding from the scale
// factor.
void ExpectCorners(const RectTransform& rect, const ScreenRect& expected, const char* what) {
    const auto corners = rect.WorldCorners();
    const glm::vec2 min(corners[0]);
    const glm::vec2 max(corners[2]);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(min, expected.min, 1e-3f)) &&
                glm::all(glm::epsilonEqual(max, expected.max, 1e-3f)))
        << what << ": (" << min.x << ", " << min.y << ")-(" << max.x << ", " << max.y
        << ") expected (" << expected.min.x << ", " << expected.min.y << ")-(" << expected.max.x
        << ", " << expected.max.y << ")";
}

// Screen A, 414 x 896, scales the 828 x 1792 reference by exactly 0.5. Screen B, 1080 x 1920, is
// wider than the reference aspect: the height fits (factor 15/14) and the canvas becomes
// 1008 x 1792 units, so right-anchored and stretched elements move with the wider edge.
TEST(RectTransformLayout, AnchorsAndPivotsPlaceRectanglesOnTwoScreens) {
    UITestScene scene({414.0f, 896.0f});
    auto& topLeft = RectTransform::Require(scene.Element("TopLeft", {.anchorMin = {0, 1},
                                                                     .anchorMax = {0, 1},
                                                                     .pivot = {0, 1},
                                                                     .position = {20, -30},
                                                                     .size = {100, 50}}));
    auto& bottomBar = RectTransform::Require(scene.Element("BottomBar", {.anchorMin = {0, 0},
                                                                         .anchorMax = {1, 0},
                                                                         .pivot = {0.5f, 0},
                                                                         .position = {0, 10},
                                                                         .size = {-40, 80}}));
    auto& panel = scene.Element("Panel", {.pivot = {0, 0}, .size = {400, 400}});
    auto& corner = RectTransform::Require(scene.Element(panel, "Corner",
                                                        {.anchorMin = {1, 1},
                                                         .anchorMax = {1, 1},
                                                         .pivot = {1, 1},
                                                         .position = {-10, -10},
                                                         .size = {50, 50}}));

    EXPECT_FLOAT_EQ(scene.canvasObject.GetComponent<Platform::Canvas>()->ScaleFactor(), 0.5f);
    // The anchor is the canvas's top left, (0, 1792). Adding (20, -30) puts the element's top left
    // at (20, 1762), and the size takes it to (120, 1712). Half of that is x 10 to 60 and y 856 to
    // 881.
    ExpectCorners(topLeft, {{10, 856}, {60, 881}}, "top-left on A");
    // On a stretched axis the size is added to the span between the anchors: 828 - 40 = 788 units
    // wide, from 20 to 808, hence 10 to 404 pixels.
    ExpectCorners(bottomBar, {{10, 5}, {404, 45}}, "bottom bar on A");
    // The panel's pivot sits on the canvas centre, (414, 896), so its far corner is (814, 1296).
    // Ten units in from there is (804, 1286), and 50 units back is (754, 1236); both are then
    // halved.
    ExpectCorners(corner, {{377, 618}, {402, 643}}, "nested corner on A");

    Platform::Screen::SetSize(1080, 1920);
    scene.engine.Step(1.0f / 60.0f);

    // 1920 / 1792 = 15/14, and 1080 divided by that gives the canvas width of 1008.
    const float s = 15.0f / 14.0f;
    EXPECT_FLOAT_EQ(RectTransform::Require(scene.canvasObject).Size().x, 1008.0f);
    ExpectCorners(topLeft, {glm::vec2(20, 1712) * s, glm::vec2(120, 1762) * s}, "top-left on B");
    ExpectCorners(bottomBar, {glm::vec2(20, 10) * s, glm::vec2(988, 90) * s}, "bottom bar on B");
    // The canvas centre has moved to x = 504, so the panel ends at 904 and the corner element runs
    // from 844 to 894. The height in units is unchanged, so y stays at 1236 to 1286 before
    // scaling.
    ExpectCorners(corner, {glm::vec2(844, 1236) * s, glm::vec2(894, 1286) * s},
                  "nested corner on B");
    // The anchored position is an input to the layout, so a new screen size must not rewrite it.
    EXPECT_EQ(topLeft.AnchoredPosition(), glm::vec2(20, -30));
}

TEST(RectTransformLayout, StretchedParentResizesChildrenAndKeepsTheirAnchoredPositions) {
    UITestScene scene;
    auto& bar = scene.Element("Bar", {.size = {200, 40}});
    auto& barRect = RectTransform::Require(bar);
    auto& fill = RectTransform::Require(scene.Element(
        bar, "Fill",
        {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 0}, .size = {-8, -8}}));
    auto& cap = RectTransform::Require(scene.Element(
        bar, "Cap", {.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .position = {5, 0}}));
    // Pinned to the right edge of the fill, which moves with the bar because the fill stretches.
    auto& tip = RectTransform::Require(
        scene.Element(fill.Object(), "Tip",
                      {.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .position = {2, 0}}));

    // There is no engine step between this change and the checks: the new size has to reach
    // children and grandchildren at once.
    barRect.SetSizeDelta({300, 60});

    EXPECT_EQ(fill.Size(), glm::vec2(292, 52));
    EXPECT_EQ(tip.AnchoredPosition(), glm::vec2(2, 0));
    // Local positions count from the parent's pivot. The fill is 292 wide with its pivot in the
    // middle, so its right edge is at 146, and 2 more makes 148.
    EXPECT_EQ(glm::vec2(tip.GetTransform().LocalPosition()), glm::vec2(148, 0));
    EXPECT_EQ(cap.AnchoredPosition(), glm::vec2(5, 0));
    // Half of the bar's new width, 150, plus the offset of 5.
    EXPECT_EQ(glm::vec2(cap.GetTransform().LocalPosition()), glm::vec2(155, 0));

    barRect.SetPivot({0, 0});  // the bar's origin moves to its corner; children stay anchored
    // Seen from the bar's lower left corner, the right edge is at 300 and the middle height at 30,
    // so the same offset of 5 now gives (305, 30).
    EXPECT_EQ(glm::vec2(cap.GetTransform().LocalPosition()), glm::vec2(305, 30));
}

TEST(RectTransformLayout, ScaleAndRotationTurnTheHitArea) {
    UITestScene scene;  // centre of the screen is (207, 448); 1 canvas unit = 0.5 px
    auto& object = scene.Element("Bar", {.size = {200, 40}});
    auto& rect = RectTransform::Require(object);

    // The bar covers 100 x 20 pixels, reaching 50 to each side and 10 up and down. A point 45 to
    // the right is therefore inside and one 45 above is outside; a quarter turn swaps the two
    // answers.
    EXPECT_TRUE(rect.ContainsWorldPoint({207 + 45, 448}));
    EXPECT_FALSE(rect.ContainsWorldPoint({207, 448 + 45}));

    object.GetTransform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_FALSE(rect.ContainsWorldPoint({207 + 45, 448}));
    EXPECT_TRUE(rect.ContainsWorldPoint({207, 448 + 45}));

    // A rectangle scaled to nothing has no area, so even its own centre must count as a miss.
    object.GetTransform().SetLocalScale(glm::vec3(0.0f));
    EXPECT_FALSE(rect.ContainsWorldPoint({207, 448}));
}

}  // namespace
