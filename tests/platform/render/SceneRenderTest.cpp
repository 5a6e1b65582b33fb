// Draws small scenes through the real OpenGL renderer with the offscreen video driver and checks
// pixels of the written PNG where the camera math says the objects are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "support/OffscreenRenderer.h"

namespace Platform {
namespace {

// Renders a small scene offscreen, saves it as a PNG, loads it back and compares pixels with the
// colours expected there. The fixture sets up the renderer and one tilted orthographic camera; the
// same camera then maps world points to pixels, so the checks follow the projection instead of
// fixed coordinates. Shapes go in first, one engine step draws them, and the capture comes after
// that. The colours are far enough apart to tell body, outline and background from each other.
constexpr Color kBackground{0.1f, 0.1f, 0.2f, 1.0f};
constexpr Color kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Color kGreen{0.1f, 0.8f, 0.2f, 1.0f};
constexpr Color kCupColor{0.95f, 0.95f, 0.9f, 1.0f};
constexpr Color kOutlineColor{1.0f, 0.85f, 0.0f, 1.0f};

std::filesystem::path OutputDir() {
    auto dir = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "render";
    // Does nothing when the folders exist already, so repeated runs are fine.
    std::filesystem::create_directories(dir);
    return dir;
}

// Each channel within `tolerance` (0..1).
::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance) {
    // Compares red, green and blue and leaves alpha out. At tolerance 0.15 the cup and outline
    // colours stay distinct, as their blue differs by 0.9.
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

class SceneRender : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the test framework skip the test body, so the null
        // pointers below are not used.
        ASSERT_TRUE(Testing::UseOffscreenRenderer(engine));
        system = &engine.GetSystem<RenderSystem>();
        SceneObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.SetTag(Camera::kMainCameraTag);
        cameraObject.GetTransform().SetPosition({0.0f, 9.0f, -7.0f});
        // Tilted 50 degrees down from height 9, the view's centre line meets the ground near z =
        // 0.55, among the shapes.
        cameraObject.GetTransform().SetEulerAngles({50.0f, 0.0f, 0.0f});
        camera = &cameraObject.AddComponent<Camera>();
        camera->SetOrthographicSize(6.0f);
        camera->SetBackgroundColor(kBackground);
    }

    MeshRenderer& AddShape(const char* name, const char* mesh, glm::vec3 position, Color color) {
        SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<MeshRenderer>(Meshes::Find(mesh), Material{.color = color});
    }

    // Pixel of `image` under world point `world` as the camera projects it.
    Color PixelUnder(const Image& image, glm::vec3 world) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        // Screen y counts up from the bottom and image rows count down from the top. With a height
        // of 896, a y of 100.4 becomes row 795. The point must lie inside the view.
        return image.PixelAt(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    }

    Image Capture(const char* fileName) {
        const auto path = OutputDir() / fileName;
        std::string error;
        // ASSERT needs a function returning void, so a failure here is recorded and the function
        // goes on. The caller's size check then stops the test before it reads pixels from an
        // empty image.
        EXPECT_TRUE(system->SaveScreenshot(path, error)) << error;
        Image image = LoadImageFile(path, error);
        EXPECT_FALSE(image.IsEmpty()) << error;
        return image;
    }

    Engine engine;
    // Set in SetUp and not owned; both point into the engine above.
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
};

TEST_F(SceneRender, ShapesAppearWhereTheCameraProjectsThem) {
    AddShape("Cylinder", "Cylinder", {-1.5f, 0.5f, 2.5f}, kRed);
    AddShape("Cube", "Cube", {1.5f, 0.5f, 2.5f}, kGreen);
    MeshRenderer& cup = AddShape("Cup", "Cup", {0.0f, 0.5f, -1.0f}, kCupColor);
    cup.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& outline = cup.Object().AddComponent<Outline>();
    outline.SetOutlineWidth(5.0f);
    outline.SetOutlineColor(kOutlineColor);
    MeshRenderer& hidden = AddShape("Hidden", "Cube", {0.0f, 0.5f, 4.0f}, kRed);
    hidden.Object().SetActive(false);
    engine.Step(1.0f / 60.0f);

    const Image image = Capture("shapes.png");
    ASSERT_EQ(image.width, 414);
    ASSERT_EQ(image.height, 896);
    // Lit colours are the base colour scaled by light; compare hue by dominant channel.
    const Color cylinder = PixelUnder(image, {-1.5f, 1.0f, 2.5f});
    EXPECT_GT(cylinder.r, 0.4f);
    EXPECT_LT(cylinder.g, 0.2f);
    const Color cube = PixelUnder(image, {1.5f, 1.0f, 2.5f});
    EXPECT_GT(cube.g, 0.4f);
    EXPECT_LT(cube.r, 0.2f);
    // An inactive cube would show red here. The tolerance is about 5 steps of 255, as the
    // background is not scaled by light.
    EXPECT_TRUE(Near(PixelUnder(image, {0.0f, 0.5f, 4.0f}), kBackground, 0.02f));

    // From the middle of the cup's body leftwards: cup, then a band of outline about 5 pixels
    // wide, then background.
    const glm::vec3 centre = camera->WorldToScreenPoint({0.0f, 0.3f, -1.0f});
    const int row = image.height - 1 - static_cast<int>(centre.y);
    int x = static_cast<int>(centre.x);
    // The walk must start on the body: starting on the outline would end the first loop at once
    // and count a partial band.
    EXPECT_FALSE(Near(image.PixelAt(x, row), kOutlineColor, 0.15f));
    while (x > 0 && !Near(image.PixelAt(x, row), kOutlineColor, 0.15f)) {
        --x;
    }
    int band = 0;
    // If the outline covers columns 120 down to 116, the first loop stops at 120, and this one
    // counts 5 and leaves x at 115.
    while (x > 0 && Near(image.PixelAt(x, row), kOutlineColor, 0.15f)) {
        --x;
        ++band;
    }
    // Allows one pixel either way around the width of 5, for rounding at the two edges.
    EXPECT_GE(band, 4);
    EXPECT_LE(band, 6);
    // Looks one column past the end of the band, as the column next to it may be a blend of both
    // colours.
    EXPECT_TRUE(Near(image.PixelAt(x - 1, row), kBackground, 0.05f));
}

}  // namespace
}  // namespace Platform
