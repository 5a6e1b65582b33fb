// Draws small scenes through the real OpenGL renderer with the offscreen video driver and checks
// pixels of the written PNG where the camera math says the objects are.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "support/OffscreenWindow.h"
#include "support/Pixels.h"

namespace Platform {
namespace {

constexpr Color kBackground{0.1f, 0.1f, 0.2f, 1.0f};
constexpr Color kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Color kGreen{0.1f, 0.8f, 0.2f, 1.0f};
constexpr Color kPale{0.95f, 0.95f, 0.9f, 1.0f};
constexpr Color kOutlineColor{1.0f, 0.85f, 0.0f, 1.0f};

std::filesystem::path OutputDir() {
    auto dir = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "render";
    std::filesystem::create_directories(dir);
    return dir;
}

::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance) {
    return Testing::ColorNear(actual, expected, tolerance);
}

class SceneRender : public ::testing::Test {
protected:
    void SetUp() override {
        system = &engine.GetSystem<RenderSystem>();
        backend = Testing::OpenOffscreenWindow(*system, windowDef);
        ASSERT_NE(backend, nullptr);
        SceneObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.SetTag(Camera::kMainCameraTag);
        cameraObject.GetTransform().SetPosition({0.0f, 9.0f, -7.0f});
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
        return image.PixelAt(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    }

    Image Capture(const char* fileName) {
        const auto path = OutputDir() / fileName;
        std::string error;
        EXPECT_TRUE(system->SaveScreenshot(path, error)) << error;
        Image image = LoadImageFile(path, error);
        EXPECT_FALSE(image.IsEmpty()) << error;
        return image;
    }

    // Straight down on the ground (world +Z at the top of the screen).
    void LookDown() {
        camera->GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
        camera->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    }

    // Pixels of the square of half-size `radius` round the projection of `world` that are near
    // `color`.
    int CountNear(const Image& image, glm::vec3 world, int radius, const Color& color,
                  float tolerance) const {
        return Testing::CountPixelsAround(image, *camera, world, radius, [&](const Color& c) {
            return static_cast<bool>(Near(c, color, tolerance));
        });
    }

    // From the projection of `world` (inside an outlined body, off its outline) leftwards: the
    // width in pixels of the first band near `outline`, and the pixel just past it.
    std::pair<int, Color> OutlineBandLeftOf(const Image& image, glm::vec3 world,
                                            const Color& outline) const {
        const glm::vec3 centre = camera->WorldToScreenPoint(world);
        const int row = image.height - 1 - static_cast<int>(centre.y);
        int x = static_cast<int>(centre.x);
        EXPECT_FALSE(Near(image.PixelAt(x, row), outline, 0.15f));
        while (x > 0 && !Near(image.PixelAt(x, row), outline, 0.15f)) {
            --x;
        }
        int band = 0;
        while (x > 0 && Near(image.PixelAt(x, row), outline, 0.15f)) {
            --x;
            ++band;
        }
        return {band, image.PixelAt(std::max(x - 1, 0), row)};
    }

    WindowDef windowDef{.vsync = false};
    Engine engine;
    RenderSystem* system = nullptr;
    GlRenderBackend* backend = nullptr;
    Camera* camera = nullptr;
};

TEST_F(SceneRender, ShapesAppearWhereTheCameraProjectsThem) {
    AddShape("Cylinder", "Cylinder", {-1.5f, 0.5f, 2.5f}, kRed);
    AddShape("Cube", "Cube", {1.5f, 0.5f, 2.5f}, kGreen);
    MeshRenderer& outlined = AddShape("Outlined", "Cylinder", {0.0f, 0.5f, -1.0f}, kPale);
    outlined.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& outline = outlined.Object().AddComponent<Outline>();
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
    EXPECT_TRUE(Near(PixelUnder(image, {0.0f, 0.5f, 4.0f}), kBackground, 0.02f));

    // From the middle of the outlined body leftwards: body, then a band of outline about 5
    // pixels wide, then background.
    const auto [band, past] = OutlineBandLeftOf(image, {0.0f, 0.3f, -1.0f}, kOutlineColor);
    EXPECT_GE(band, 4);
    EXPECT_LE(band, 6);
    EXPECT_TRUE(Near(past, kBackground, 0.05f));
}

// The hulls of different meshes share one call: each still stands round its own model, in its
// own colour and width.
TEST_F(SceneRender, HullsOfDifferentMeshesDrawInOneCallEachRoundItsOwnModel) {
    LookDown();
    const Color cyan{0.0f, 0.9f, 0.9f, 1.0f};
    struct Case {
        const char* mesh;
        glm::vec3 place;
        float scale;
        Color color;
        float width;
    };
    const Case cases[] = {{"Cube", {-1.2f, 0.5f, 1.0f}, 1.0f, kOutlineColor, 3.0f},
                          {"Cylinder", {1.3f, 0.5f, -1.0f}, 1.5f, cyan, 7.0f}};
    for (const Case& c : cases) {
        MeshRenderer& model = AddShape(c.mesh, c.mesh, c.place, kPale);
        model.GetTransform().SetLocalScale(glm::vec3(c.scale));
        auto& outline = model.Object().AddComponent<Outline>();
        outline.SetOutlineWidth(c.width);
        outline.SetOutlineColor(c.color);
    }
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(backend->DrawCallsLastFrame(), 3) << "the two models and the hulls";

    const Image image = Capture("hulls-of-two-meshes.png");
    for (const Case& c : cases) {
        const auto [band, past] = OutlineBandLeftOf(image, c.place, c.color);
        EXPECT_NEAR(band, c.width, 1.0f) << c.mesh;
        EXPECT_TRUE(Near(past, kBackground, 0.05f)) << c.mesh;
    }
}

// Overlay quads of one picture share a call however the UI interleaves them with another's, and
// a stack of the two keeps what covers what: a row of four quads apart, red and green in turn
// (two calls), then a red square under a green one under a red one (one more call: the top red
// cannot be drawn before the green).
TEST_F(SceneRender, OverlayQuadsOfOnePictureShareACallAndStacksKeepTheirOrder) {
    std::vector<std::unique_ptr<Texture>> pictures;
    for (const Color& color : {kRed, kGreen}) {
        Image image{1, 1, {}};
        image.rgba.resize(4);
        image.SetPixel(0, 0, color);
        pictures.push_back(std::make_unique<Texture>("picture", image));
    }
    struct Square {
        glm::vec2 corner;
        float side;
        int picture;
    };
    const Square squares[] = {{{20, 100}, 40, 0},  {{80, 100}, 40, 1}, {{140, 100}, 40, 0},
                              {{200, 100}, 40, 1}, {{20, 200}, 90, 0}, {{35, 215}, 60, 1},
                              {{50, 230}, 30, 0}};
    const EventToken drawing = system->OnDrawOverlay.Subscribe([&](FrameBuilder& builder) {
        for (const Square& square : squares) {
            const std::span<QuadVertex> quad =
                builder.AddOverlayQuads(*pictures[square.picture], 1, nullptr);
            const glm::vec2 offsets[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (std::size_t k = 0; k < 4; ++k) {
                quad[k].position = glm::vec3(square.corner + offsets[k] * square.side, 0.0f);
                quad[k].uv = offsets[k];
            }
        }
    });
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(backend->DrawCallsLastFrame(), 3);

    const Image image = Capture("overlay-pictures.png");
    system->OnDrawOverlay.Unsubscribe(drawing);
    const Color colors[] = {kRed, kGreen};
    for (const Square& square : squares) {
        // Inside the square, clear of the next one up the stack.
        const glm::vec2 seen = square.corner + glm::vec2(4.0f);
        EXPECT_TRUE(Near(
            image.PixelAt(static_cast<int>(seen.x), image.height - 1 - static_cast<int>(seen.y)),
            colors[square.picture], 0.02f))
            << "the square at " << square.corner.x << ", " << square.corner.y;
    }
}

TEST_F(SceneRender, RepeatedMeshesDrawInOneCallEachInItsOwnColour) {
    LookDown();
    std::vector<glm::vec3> places;
    for (int i = 0; i < 6; ++i) {
        places.push_back({0.0f, 0.5f, static_cast<float>(i) * 1.6f - 4.0f});
        AddShape("Cube", "Cube", places.back(), i % 2 == 0 ? kRed : kGreen);
    }
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(backend->DrawCallsLastFrame(), 1);

    const Image image = Capture("repeated.png");
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Color top = PixelUnder(image, places[i] + glm::vec3(0.0f, 0.5f, 0.0f));
        EXPECT_EQ(top.r > top.g, i % 2 == 0) << "cube " << i;
        EXPECT_GT(std::max(top.r, top.g), 0.4f) << "cube " << i;
    }
}

// A see-through model drew nothing opaque to keep its hull off it: it is outlined round its
// edge, and its middle still shows the ground through it.
TEST_F(SceneRender, ASeeThroughModelIsOutlinedRoundItsEdgeOnly) {
    LookDown();
    constexpr Color kGlass{0.2f, 0.3f, 1.0f, 0.5f};
    MeshRenderer& glass = AddShape("Glass", "Cube", {0.0f, 0.5f, 0.0f}, kGlass);
    glass.GetTransform().SetLocalScale(glm::vec3(3.0f));
    auto& outline = glass.Object().AddComponent<Outline>();
    outline.SetOutlineWidth(5.0f);
    outline.SetOutlineColor(kOutlineColor);
    engine.Step(1.0f / 60.0f);

    const Image image = Capture("outlined-glass.png");
    const Color middle = PixelUnder(image, {0.0f, 2.0f, 0.0f});
    EXPECT_GT(middle.b, middle.r) << "blue glass over the dark ground, no yellow hull under it";
    EXPECT_GT(CountNear(image, {1.5f, 2.0f, 0.0f}, 8, kOutlineColor, 0.15f), 10)
        << "the band at its right edge";
}

SpriteRenderer& AddSprite(Engine& engine, const char* name, glm::vec3 position, float size,
                          std::shared_ptr<const Sprite> sprite, Color color) {
    SceneObject& object = engine.CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // flat on the ground
    object.GetTransform().SetLocalScale(glm::vec3(size));
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetColor(color);
    return renderer;
}

// A ground picture is drawn after the models and their outlines: the band round the lower edge
// of a model standing on it, in front of the model's foot, must stay on top of the picture.
TEST_F(SceneRender, AnOutlineStaysWholeOverTheGroundPictureUnderIt) {
    AddSprite(engine, "Tile", {0.0f, 0.01f, 0.0f}, 4.0f, nullptr, kGreen);
    MeshRenderer& ball = AddShape("Ball", "Sphere", {0.0f, 0.5f, 0.0f}, kRed);
    auto& outline = ball.Object().AddComponent<Outline>();
    outline.SetOutlineWidth(5.0f);
    outline.SetOutlineColor(kOutlineColor);
    engine.Step(1.0f / 60.0f);

    const Image image = Capture("outline-on-ground.png");
    const glm::vec3 centre = camera->WorldToScreenPoint({0.0f, 0.5f, 0.0f});
    const int column = static_cast<int>(centre.x);
    int y = image.height - 1 - static_cast<int>(centre.y);
    while (y < image.height - 1 && !Near(image.PixelAt(column, y), kOutlineColor, 0.15f)) {
        ++y;
    }
    int band = 0;
    while (y < image.height - 1 && Near(image.PixelAt(column, y), kOutlineColor, 0.15f)) {
        ++y;
        ++band;
    }
    EXPECT_GE(band, 4) << "below the ball";
    EXPECT_LE(band, 6);
    EXPECT_TRUE(Near(image.PixelAt(column, y + 1), kGreen, 0.1f)) << "then the ground";
}

TEST_F(SceneRender, FlatPiecesWorldTextAndParticlesDrawOnTheBoard) {
    LookDown();
    constexpr Color kTile = ColorFromBytes(200, 170, 120);
    constexpr Color kLabel{1.0f, 0.1f, 0.1f, 1.0f};
    AddSprite(engine, "Tile", {0.0f, 0.0f, 4.0f}, 4.0f, nullptr, kTile);
    AddSprite(engine, "Lock", {-2.5f, 0.1f, -3.0f}, 2.0f, Sprites::Find("Lock"), Color(1.0f));
    SceneObject& label = engine.CreateObject("Label");
    label.GetTransform().SetPosition({0.0f, 0.1f, 0.0f});
    label.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto& text = label.AddComponent<WorldText>("LVL 3");
    text.SetFontSize(1.5f);
    text.SetColor(kLabel);
    SceneObject& spark = engine.CreateObject("Burst");
    spark.GetTransform().SetPosition({2.5f, 0.5f, -3.0f});
    auto& burst = spark.AddComponent<ParticleEffect>(ParticlePreset::Burst);
    burst.Play();
    MeshRenderer& off = AddShape("Disabled", "Cube", {1.0f, 0.5f, 4.0f}, kRed);
    off.SetEnabled(false);
    engine.Step(1.0f / 60.0f);

    const Image image = Capture("board.png");
    EXPECT_TRUE(Near(PixelUnder(image, {-1.0f, 0.0f, 4.0f}), kTile, 0.02f));
    EXPECT_TRUE(
        Near(PixelUnder(image, {-2.5f, 0.1f, -3.0f}), ColorFromBytes(170, 175, 190), 0.03f));
    EXPECT_TRUE(Near(PixelUnder(image, {1.0f, 0.0f, 4.0f}), kTile, 0.02f));  // no red cube
    // The label's ink: many red pixels round its centre, none far off it.
    EXPECT_GT(CountNear(image, {0.0f, 0.1f, 0.0f}, 50, kLabel, 0.1f), 300);
    EXPECT_EQ(CountNear(image, {0.0f, 0.1f, -6.0f}, 50, kLabel, 0.1f), 0);
    // The burst: white particles round the emitter.
    EXPECT_GT(CountNear(image, {2.5f, 0.5f, -3.0f}, 60, Color(1.0f), 0.15f), 20);
}

TEST_F(SceneRender, SeeThroughMeshesBlendFromBackToFront) {
    LookDown();
    constexpr Color kFarRed{1.0f, 0.0f, 0.0f, 0.5f};
    constexpr Color kNearBlue{0.0f, 0.0f, 1.0f, 0.5f};
    // Added nearest first: the renderer must sort them.
    for (const auto& [name, y, color] :
         {std::tuple{"Near", 2.0f, kNearBlue}, std::tuple{"Far", 1.0f, kFarRed}}) {
        SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition({0.0f, y, 0.0f});
        object.GetTransform().SetLocalScale(glm::vec3(3.0f));
        object.AddComponent<MeshRenderer>(Meshes::Plane(), Material{.color = color, .unlit = true});
    }
    engine.Step(1.0f / 60.0f);

    const Image image = Capture("transparency.png");
    const glm::vec3 underRed = glm::vec3(kFarRed) * 0.5f + glm::vec3(kBackground) * 0.5f;
    const Color expected(glm::vec3(kNearBlue) * 0.5f + underRed * 0.5f, 1.0f);
    EXPECT_TRUE(Near(PixelUnder(image, {0.0f, 2.0f, 0.0f}), expected, 0.02f));
}

TEST_F(SceneRender, AWideWindowLetterboxesTheSceneToTheReferenceAspect) {
    system->SetBackend(nullptr);  // one window at a time
    windowDef.width = 896;
    windowDef.height = 414;
    ASSERT_NE(Testing::OpenOffscreenWindow(*system, windowDef), nullptr);
    AddShape("Cube", "Cube", {0.0f, 0.5f, 0.0f}, kGreen);
    engine.Step(1.0f / 60.0f);

    const Image image = Capture("letterbox.png");
    ASSERT_EQ(image.width, 896);
    const ScreenRect viewport = Screen::ViewportRect();
    EXPECT_NEAR(viewport.width / viewport.height, 828.0f / 1792.0f, 0.01f);
    EXPECT_NEAR(viewport.x + viewport.width * 0.5f, 448.0f, 1.0f);
    EXPECT_TRUE(
        Near(image.PixelAt(static_cast<int>(viewport.x) - 2, 200), Color(0, 0, 0, 1), 0.01f));
    EXPECT_TRUE(Near(image.PixelAt(static_cast<int>(viewport.x) + 2, 5), kBackground, 0.01f));
    EXPECT_GT(PixelUnder(image, {0.0f, 1.0f, 0.0f}).g, 0.4f);
}

}  // namespace
}  // namespace Platform
