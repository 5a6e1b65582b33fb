/*
 * Builds small canvases, steps the engine so that a frame is made, and reads the frame's overlay
 * to learn which graphics were drawn, in what order and how opaque. The link from a widget to its
 * vertices goes through DrawOf, which finds the batch a component produced; the batch's
 * firstVertex then indexes the frame's shared vertex array. Changes to a group or object show in
 * the packet after the next engine.Step, so the tests step first and look the batch up again
 * afterwards.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIImage.h"

using Platform::CanvasGroup;
using Platform::SceneObject;
using Platform::UIImage;
using Testing::UITestScene;

namespace {

// Matches by the address of the component, so it works for unnamed or equally named objects. Null
// means the graphic put no batch in this frame, which one test expects. The result points into the
// frame's own list, so it should not be kept across a step.
const Platform::QuadDraw* DrawOf(const Platform::FramePacket& frame, const Platform::Component& c) {
    for (const auto& draw : frame.overlay) {
        if (draw.source == &c) {
            return &draw;
        }
    }
    return nullptr;
}

TEST(CanvasGroupAlpha, MultipliesEveryGroupAboveIntoTheChildsAlpha) {
    UITestScene scene;
    SceneObject& panel = scene.Element("Panel", {.size = {400, 400}});
    auto& outer = panel.AddComponent<CanvasGroup>();
    SceneObject& row = scene.Element(panel, "Row");
    auto& inner = row.AddComponent<CanvasGroup>();
    auto& icon = scene.Element(row, "Icon").AddComponent<UIImage>();
    icon.SetColor({1.0f, 0.5f, 0.25f, 0.8f});
    outer.SetAlpha(0.5f);
    inner.SetAlpha(0.5f);

    scene.engine.Step(1.0f / 60.0f);
    const auto* draw = DrawOf(scene.Frame(), icon);
    ASSERT_NE(draw, nullptr);
    const glm::vec4 color = scene.Frame().overlayVertices[draw->firstVertex].color;
    // 0.8 of the image times 0.5 of the row times 0.5 of the panel gives 0.2. The next check shows
    // that red, green and blue are not scaled along with it.
    EXPECT_FLOAT_EQ(color.a, 0.2f);
    EXPECT_EQ(glm::vec3(color), glm::vec3(1.0f, 0.5f, 0.25f));

    inner.SetEnabled(false);  // a disabled group counts for nothing
    scene.engine.Step(1.0f / 60.0f);
    draw = DrawOf(scene.Frame(), icon);
    ASSERT_NE(draw, nullptr);
    // With the row's group off, 0.8 * 0.5 from the panel remains.
    EXPECT_FLOAT_EQ(scene.Frame().overlayVertices[draw->firstVertex].color.a, 0.4f);

    outer.SetAlpha(0.0f);  // nothing left to see: no quad at all
    scene.engine.Step(1.0f / 60.0f);
    EXPECT_EQ(DrawOf(scene.Frame(), icon), nullptr);
}

// The groups are gathered on the way down the canvas: a group counts for its own object's
// graphics and everything below, never for a later sibling, and a nested canvas starts from the
// groups above it in the outer one.
TEST(CanvasGroupAlpha, CountsOnItsOwnObjectAndBelowOnlyAndReachesIntoNestedCanvases) {
    UITestScene scene;
    SceneObject& dimmed = scene.Element("Dimmed");
    dimmed.AddComponent<CanvasGroup>().SetAlpha(0.25f);
    auto& dimmedImage = scene.Element(dimmed, "Image").AddComponent<UIImage>();
    auto& sibling = scene.Element("Sibling").AddComponent<UIImage>();
    SceneObject& faded = scene.Element("Faded");
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    SceneObject& inner = scene.Element(faded, "Inner Canvas");
    inner.AddComponent<Platform::Canvas>();
    SceneObject& own = scene.Element(inner, "Own Group");
    own.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& nested = own.AddComponent<UIImage>();

    scene.engine.Step(1.0f / 60.0f);
    const struct {
        const UIImage& image;
        float alpha;
    } cases[] = {{dimmedImage, 0.25f}, {sibling, 1.0f}, {nested, 0.25f}};
    for (const auto& [image, alpha] : cases) {
        const auto* draw = DrawOf(scene.Frame(), image);
        ASSERT_NE(draw, nullptr) << image.Object().Name();
        EXPECT_FLOAT_EQ(scene.Frame().overlayVertices[draw->firstVertex].color.a, alpha)
            << image.Object().Name();
        EXPECT_FLOAT_EQ(image.DrawnColor().a, alpha) << image.Object().Name();
    }
}

TEST(CanvasDrawing, FollowsHierarchyOrderAndSkipsInactiveAndDisabledGraphics) {
    UITestScene scene;
    auto& back = scene.Element("Back").AddComponent<UIImage>();
    SceneObject& middle = scene.Element("Middle");
    auto& middleImage = middle.AddComponent<UIImage>();
    auto& child = scene.Element(middle, "Child").AddComponent<UIImage>();
    auto& hidden = scene.Element("Hidden").AddComponent<UIImage>();
    hidden.Object().SetActive(false);
    auto& off = scene.Element("Off").AddComponent<UIImage>();
    off.SetEnabled(false);
    auto& front = scene.Element("Front").AddComponent<UIImage>();

    std::vector<Platform::Graphic*> order;
    scene.canvasObject.GetComponent<Platform::Canvas>()->CollectGraphics(order);
    // Parents come before their children, and a child before its parent's next sibling, so Child
    // stands between Middle and Front. An inactive object and a disabled component are both left
    // out.
    EXPECT_EQ(order, (std::vector<Platform::Graphic*>{&back, &middleImage, &child, &front}));

    scene.engine.Step(1.0f / 60.0f);
    // A plain image is one quad of four vertices: four graphics make 16. A hidden one that slipped
    // in would raise the total.
    EXPECT_EQ(scene.Frame().overlayVertices.size(), 4u * order.size());
}

}  // namespace
