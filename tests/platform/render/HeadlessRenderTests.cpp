// The render system with the null renderer: what a frame would draw, the main camera and its
// screen <-> world mapping, the letterbox. No window, no GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Builds small scenes in an engine, steps it once per frame and checks the packet that the render
// system leaves behind. Each fixture test starts with an empty engine, so it adds its own camera
// before it expects any draw. Changes to objects and components show in the packet after the next
// step, whereas the camera's mapping between screen and world is asked directly, without one. The
// letterbox test needs no engine and works on the static Screen alone. Expected positions are
// derived from the current viewport and aspect, so the camera tests do not depend on one screen
// size.
class Headless : public ::testing::Test {
protected:
    // Only the position is set, so the camera looks along +z until a test turns it. The order of
    // these calls matters where no camera is tagged, because the first one added is then the main
    // camera.
    Camera& AddCamera(const char* name, glm::vec3 position) {
        SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Camera>();
    }

    MeshRenderer& AddCube(const char* name) {
        return engine.CreateObject(name).AddComponent<MeshRenderer>(Meshes::Cube());
    }

    [[nodiscard]] const FramePacket& Frame() {
        engine.Step(1.0f / 60.0f);
        return engine.GetSystem<RenderSystem>().LastFrame();
    }

    // Draws are matched by the address of their source component, which tells apart cubes that
    // share one mesh and even one name.
    static bool Draws(const std::vector<MeshDraw>& draws, const Component& source) {
        return std::any_of(draws.begin(), draws.end(),
                           [&source](const MeshDraw& d) { return d.source == &source; });
    }

    Engine engine;
};

TEST_F(Headless, OnlyEnabledRenderersOnActiveObjectsDrawAndOutlinesFollowThem) {
    AddCamera("Camera", {0.0f, 0.0f, -10.0f});
    MeshRenderer& shown = AddCube("Shown");
    MeshRenderer& inactive = AddCube("Inactive");
    inactive.Object().SetActive(false);
    MeshRenderer& disabled = AddCube("Disabled");
    disabled.SetEnabled(false);
    auto& outline = shown.Object().AddComponent<Outline>();
    outline.SetOutlineWidth(5.0f);

    const FramePacket& frame = Frame();
    EXPECT_TRUE(Draws(frame.opaque, shown));
    EXPECT_FALSE(Draws(frame.opaque, inactive));
    EXPECT_FALSE(Draws(frame.opaque, disabled));
    // Three cubes exist but only one carries an outline, so a single entry is expected.
    ASSERT_EQ(frame.outlines.size(), 1u);
    EXPECT_FLOAT_EQ(frame.outlines[0].width, 5.0f);

    // A cleared outline (width 0), a disabled one and one over a hidden model draw nothing.
    outline.SetOutlineWidth(0.0f);
    EXPECT_TRUE(Frame().outlines.empty());
    // The width is restored before the outline is disabled, and the outline enabled again before
    // the model is hidden, so that each empty result has one cause only.
    outline.SetOutlineWidth(5.0f);
    outline.SetEnabled(false);
    EXPECT_TRUE(Frame().outlines.empty());
    outline.SetEnabled(true);
    shown.SetEnabled(false);
    EXPECT_TRUE(Frame().outlines.empty());

    // Hiding is not final: the same renderer draws again in the next frame once its object is
    // active.
    inactive.Object().SetActive(true);
    EXPECT_TRUE(Draws(Frame().opaque, inactive));
}

// A unit cube is left out of the frame when it lies wholly outside the view, in either
// projection; an outline stays while its hull, `width` pixels round the cube, can reach the view.
TEST_F(Headless, MeshesWhollyOutsideTheViewAreLeftOutOutlinesByTheirWidth) {
    Camera& camera = AddCamera("Camera", {0.0f, 0.0f, -10.0f});
    camera.SetOrthographicSize(5.0f);
    // Orthographic size 5 shows y from -5 to 5, and x as far as 5 times the aspect. In a viewport
    // of 828 by 1792 that is about 2.31.
    const float edge = 5.0f * camera.Aspect();  // x of the view's right side at the cube's depth
    // The view is 10 units high, so a pixel is 10 / 1792, about 0.0056 units, in a viewport 1792
    // pixels high. This holds for the orthographic view only, where size does not change with
    // depth.
    const float unitsPerPixel = 10.0f / Screen::ViewportRect().height;
    struct Case {
        const char* name;
        bool orthographic;
        glm::vec3 place;
        float turnDegrees;  // about the view's axis
        bool drawn;
    };
    // The cube reaches 0.5 from its centre, so at edge + 0.6 its near side is 0.1 outside. Turned
    // 45 degrees it reaches 0.707: at edge + 0.65 a corner is still 0.057 inside, at edge + 0.75
    // it is 0.043 outside. At y 5.6 the lower side is at 5.1, above the top at 5. At z -12 the
    // cube ends at -11.5, behind the camera at -10.
    const Case cases[] = {
        {"in the middle", true, {0.0f, 0.0f, 0.0f}, 0.0f, true},
        {"across the right side", true, {edge, 0.0f, 0.0f}, 0.0f, true},
        {"past the right side", true, {edge + 0.6f, 0.0f, 0.0f}, 0.0f, false},
        // Turned an eighth, a corner reaches half a diagonal (0.707) from the centre.
        {"turned, a corner across the right side", true, {edge + 0.65f, 0.0f, 0.0f}, 45.0f, true},
        {"turned, past the right side", true, {edge + 0.75f, 0.0f, 0.0f}, 45.0f, false},
        {"above the top", true, {0.0f, 5.6f, 0.0f}, 0.0f, false},
        {"behind the camera", true, {0.0f, 0.0f, -12.0f}, 0.0f, false},
        {"in the middle, in perspective", false, {0.0f, 0.0f, 0.0f}, 0.0f, true},
        {"behind the camera, in perspective", false, {0.0f, 0.0f, -12.0f}, 0.0f, false},
    };
    for (const Case& c : cases) {
        camera.SetOrthographic(c.orthographic);
        MeshRenderer& cube = AddCube(c.name);
        cube.GetTransform().SetPosition(c.place);
        cube.GetTransform().SetEulerAngles({0.0f, 0.0f, c.turnDegrees});
        EXPECT_EQ(Draws(Frame().opaque, cube), c.drawn) << c.name;
        // The cube goes before the next case, so that every frame holds just the one under test.
        engine.DestroyImmediate(cube.Object());
    }

    // The cases above end in perspective, where unitsPerPixel would not hold.
    camera.SetOrthographic(true);
    for (const float width : {2.0f, 5.0f}) {
        MeshRenderer& cube = AddCube("Outlined");
        // Its left side 3 pixels past the view's right side.
        cube.GetTransform().SetPosition({edge + 0.5f + 3.0f * unitsPerPixel, 0.0f, 0.0f});
        cube.Object().AddComponent<Outline>().SetOutlineWidth(width);
        const FramePacket& frame = Frame();
        EXPECT_FALSE(Draws(frame.opaque, cube));
        // The gap is 3 pixels: a hull of 2 stays outside the view, one of 5 reaches 2 pixels into
        // it. The cube's own draw is left out in both cases, so an outline can be in the frame
        // without its model.
        EXPECT_EQ(frame.outlines.size(), width > 3.0f ? 1u : 0u) << width;
        engine.DestroyImmediate(cube.Object());
    }
}

TEST_F(Headless, ARunNobodyWatchesDrawsNothingUntilAFrameIsCaptured) {
    AddCamera("Camera", {0.0f, 0.0f, -10.0f});
    MeshRenderer& cube = AddCube("Cube");
    auto& render = engine.GetSystem<RenderSystem>();
    render.SetDrawsEachFrame(false);
    // The engine still steps, but no packet is built, so LastFrame has no draw of the cube.
    EXPECT_FALSE(Draws(Frame().opaque, cube)) << "no frame built";
    EXPECT_EQ(render.Backend().FramesDrawn(), 0);

    std::string error;
    // A failed capture still builds and draws its frame; only reading the pixels back fails. That
    // is why the packet holds the cube and the count goes to 1 below.
    EXPECT_FALSE(render.CaptureFrame(error)) << "the null renderer keeps no pixels";
    EXPECT_TRUE(Draws(render.LastFrame().opaque, cube)) << "but the capture built the frame";
    EXPECT_EQ(render.Backend().FramesDrawn(), 1);

    render.SetDrawsEachFrame(true);
    (void)Frame();
    // One frame from the capture and one from this step. The step taken while drawing was off
    // added none.
    EXPECT_EQ(render.Backend().FramesDrawn(), 2);
}

TEST_F(Headless, SeeThroughDrawsAreSortedFarToNear) {
    AddCamera("Camera", {0.0f, 0.0f, -10.0f});
    // Depths are z + 10, so the cubes come in as 12, 18 and 7, sorted neither way, and must leave
    // as 18, 12 and 7.
    for (float z : {2.0f, 8.0f, -3.0f}) {
        MeshRenderer& glass = AddCube("Glass");
        glass.GetTransform().SetPosition({0.0f, 0.0f, z});
        glass.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    }
    const FramePacket& frame = Frame();
    ASSERT_EQ(frame.transparent.size(), 3u);
    // Alpha 0.5 moves a cube from the opaque list to the transparent one; it is not listed in
    // both.
    EXPECT_TRUE(frame.opaque.empty());
    EXPECT_FLOAT_EQ(frame.transparent[0].depth, 18.0f);
    EXPECT_FLOAT_EQ(frame.transparent[1].depth, 12.0f);
    EXPECT_FLOAT_EQ(frame.transparent[2].depth, 7.0f);
}

TEST_F(Headless, TheTaggedCameraIsMainAndWithoutACameraNothingDraws) {
    // With a cube present, the empty frame below can only come from the lack of a camera.
    AddCube("Cube");
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_FALSE(Frame().view.hasCamera);
    EXPECT_TRUE(Frame().opaque.empty());

    Camera& first = AddCamera("First", {0.0f, 0.0f, -10.0f});
    Camera& tagged = AddCamera("Tagged", {0.0f, 0.0f, -10.0f});
    EXPECT_EQ(Camera::Main(), &first);
    // The tag outranks the order in which the cameras were added, but only while the tagged camera
    // is enabled. Once it is disabled, the first one is main again.
    tagged.Object().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    // Two cameras exist, yet the cube is drawn once: the frame is built for the main camera only.
    EXPECT_EQ(Frame().opaque.size(), 1u);

    std::string error;
    EXPECT_FALSE(engine.GetSystem<RenderSystem>().SaveScreenshot("unused.png", error));
    EXPECT_NE(error.find("null renderer"), std::string::npos) << error;
}

TEST_F(Headless, OrthographicSizeIsHalfTheViewHeightInWorldUnits) {
    Camera& camera = AddCamera("Camera", {2.0f, 3.0f, -10.0f});
    camera.SetOrthographicSize(7.0f);
    const ScreenRect rect = Screen::ViewportRect();
    // The camera stands at y 3 and half the view is 7 units, so y 10 is its upper edge. Screen y
    // grows upwards, which puts that edge at rect.y + rect.height. The z of a screen point is the
    // distance along the view, here from z -10 to 0.
    const glm::vec3 top = camera.WorldToScreenPoint({2.0f, 10.0f, 0.0f});
    EXPECT_NEAR(top.y, rect.y + rect.height, 1e-3f);
    EXPECT_NEAR(top.x, rect.x + rect.width * 0.5f, 1e-3f);
    EXPECT_NEAR(top.z, 10.0f, 1e-4f);
    const glm::vec3 right = camera.WorldToScreenPoint({2.0f + 7.0f * camera.Aspect(), 3.0f, 0.0f});
    EXPECT_NEAR(right.x, rect.x + rect.width, 1e-2f);
}

TEST_F(Headless, ScreenAndWorldPointsMapBackAndForthInBothProjections) {
    Camera& camera = AddCamera("Camera", {1.0f, 12.0f, -6.0f});
    // Turned about two axes, so that a mix-up of axes or signs cannot cancel out as it could in a
    // straight view.
    camera.GetTransform().SetEulerAngles({60.0f, 15.0f, 0.0f});
    const glm::vec3 points[] = {{0.0f, 0.0f, 0.0f}, {-3.0f, 0.5f, 4.0f}, {2.5f, 1.0f, -1.0f}};
    for (bool orthographic : {true, false}) {
        camera.SetOrthographic(orthographic);
        for (const glm::vec3& world : points) {
            const glm::vec3 screen = camera.WorldToScreenPoint(world);
            // The way back needs the depth in screen.z, since a pixel alone stands for a whole
            // line of world points.
            const glm::vec3 back = camera.ScreenToWorldPoint(screen);
            EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f) << orthographic;
            // The tap ray through that pixel passes through the point.
            const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
            const glm::vec3 toPoint = world - ray.origin;
            // Taking away the part of toPoint along the ray leaves its distance from the ray,
            // which is right only for a direction of length 1. With toPoint (3, 0, 4) and
            // direction (0, 0, 1) the rest is (3, 0, 0), a miss by 3.
            const glm::vec3 off = toPoint - ray.direction * glm::dot(toPoint, ray.direction);
            EXPECT_NEAR(glm::length(off), 0.0f, 1e-3f) << orthographic;
        }
    }
}

TEST(Letterbox, TheSceneKeepsTheReferenceAspectCentredInAnyScreen) {
    struct Case {
        int width, height;
        ScreenRect expected;
    };
    // The scale is the smaller of width / 828 and height / 1792, and what is left over is split
    // evenly. At 1656 by 1792 the scale is min(2, 1) = 1 and x is (1656 - 828) / 2 = 414. At 828
    // by 3000 y is (3000 - 1792) / 2 = 604.
    const Case cases[] = {
        {828, 1792, {0.0f, 0.0f, 828.0f, 1792.0f}},
        {414, 896, {0.0f, 0.0f, 414.0f, 896.0f}},
        {1656, 1792, {414.0f, 0.0f, 828.0f, 1792.0f}},  // wide: bars left and right
        {828, 3000, {0.0f, 604.0f, 828.0f, 1792.0f}},   // tall: bars above and below
    };
    for (const Case& c : cases) {
        // The size is static state that outlives the case, so it has to be set before each reading
        // of the viewport.
        Screen::SetSize(c.width, c.height);
        const ScreenRect r = Screen::ViewportRect();
        EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(r.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(r.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(r.height, c.expected.height) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace Platform
