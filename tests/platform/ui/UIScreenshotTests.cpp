// Draws a test canvas through the real OpenGL renderer with the offscreen video driver and checks
// the written PNG where the layout says the button, the Chinese label and the inline coin are.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "UITestScene.h"
#include "platform/render/text/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UIText.h"
#include "support/OffscreenWindow.h"

namespace Platform {
namespace {

using Testing::RectDef;

// The panel, button and ink colours are set on the widgets and then looked for in the screenshot,
// so drawing and checking share one value. They are far enough apart to tell ink from background
// within the tolerances used below.
constexpr Color kPanelColor{0.85f, 0.93f, 1.0f, 1.0f};
constexpr Color kButtonColor{0.2f, 0.75f, 0.3f, 1.0f};
constexpr Color kInkColor{0.15f, 0.1f, 0.3f, 1.0f};
// Not applied to anything here: it is the colour expected from the coin's own picture in the
// atlas.
constexpr Color kCoinGold = ColorFromBytes(255, 205, 50);

// Screen pixels (origin bottom left) that a graphic's drawn quads cover, batch `batch` of it.
struct PixelBox {
    // The box starts inside out, so the first vertex replaces both limits. If nothing is added,
    // min stays greater than max, which marks the box as empty.
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
};

// A text with an inline sprite draws from more than one texture. Passing a texture picks out the
// batches that use it; passing null takes everything the component drew.
PixelBox BoxOfQuads(const FramePacket& frame, const Component& source, const Texture* texture) {
    PixelBox box;
    for (const QuadDraw& draw : frame.overlay) {
        if (draw.source != &source || (texture && draw.texture != texture)) {
            continue;
        }
        for (std::uint32_t i = draw.firstVertex; i < draw.firstVertex + draw.vertexCount; ++i) {
            box.min = glm::min(box.min, glm::vec2(frame.overlayVertices[i].position));
            box.max = glm::max(box.max, glm::vec2(frame.overlayVertices[i].position));
        }
    }
    return box;
}

// The screen box of the `index`-th quad that `source` drew (its glyphs in reading order).
PixelBox NthQuad(const FramePacket& frame, const Component& source, std::uint32_t index) {
    for (const QuadDraw& draw : frame.overlay) {
        if (draw.source != &source) {
            continue;
        }
        // A quad has four vertices. With a first batch of two quads, index 2 fails here (8 < 8),
        // drops by 2 and becomes quad 0 of the component's next batch.
        if (index * 4 < draw.vertexCount) {
            // Corners 0 and 2 lie diagonally opposite, so they are enough for the box of an
            // upright quad.
            const QuadVertex* corners = &frame.overlayVertices[draw.firstVertex + index * 4];
            return {glm::vec2(corners[0].position), glm::vec2(corners[2].position)};
        }
        index -= draw.vertexCount / 4;
    }
    ADD_FAILURE() << "no quad " << index;
    // The empty box makes CountNear return 0, so the checks that follow fail as well instead of
    // reading stray pixels.
    return {};
}

// Screen positions count up from the bottom, image rows down from the top. In an image 896 high,
// screen y 0.5 is row 895.
Color PixelAtScreen(const Image& image, glm::vec2 screen) {
    return image.PixelAt(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
}

// Pixels inside `box` within `tolerance` of `color` (each channel).
int CountNear(const Image& image, const PixelBox& box, const Color& color, float tolerance) {
    int count = 0;
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y) {
        for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
            // The half puts the position at the pixel's centre, which PixelAtScreen cuts back to
            // the same column.
            const Color c = PixelAtScreen(image, {x + 0.5f, y + 0.5f});
            count += glm::all(glm::lessThanEqual(glm::abs(glm::vec3(c) - glm::vec3(color)),
                                                 glm::vec3(tolerance)))
                         ? 1
                         : 0;
        }
    }
    return count;
}

// Gives each test a scene whose render system draws into an offscreen window. The render pointer
// is borrowed from the engine inside the scene and is valid as long as the scene is.
class UIScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        render = &scene.engine.GetSystem<RenderSystem>();
        // The window has to be open before the first step, since the test's frame is drawn through
        // it. A failed assertion in SetUp keeps the test body from running.
        ASSERT_NE(Testing::OpenOffscreenWindow(*render), nullptr);
    }

    // The size of 72 is in canvas units, about 36 pixels on this screen. The label is returned so
    // that a caller can override the defaults, as the smaller question marks and the white caption
    // do.
    UIText& AddLabel(SceneObject& parent, const char* name, const RectDef& def, std::string text) {
        auto& label = scene.Element(parent, name, def).AddComponent<UIText>();
        label.SetText(std::move(text));
        label.SetFontSize(72.0f);
        label.SetColor(kInkColor);
        return label;
    }

    Testing::UITestScene scene;
    RenderSystem* render = nullptr;
};

TEST_F(UIScreenshot, AButtonAChineseLevelLabelAndAnInlineCoinAppearWhereLaidOut) {
    const SpriteAtlas& atlas = SpriteAtlas::Default();
    // The labels for the ink checks lie on this panel, so the gaps in their glyphs should show the
    // panel's colour.
    SceneObject& panelObject = scene.Element("Panel", {.size = {720, 900}});
    auto& panel = panelObject.AddComponent<SlicedFilledImage>();
    panel.SetSprite(atlas.Find("Panel"));
    panel.SetColor(kPanelColor);
    UIText& level =
        AddLabel(panelObject, "Level", {.position = {0, 300}, .size = {600, 100}}, "关卡 12");
    UIText& reward = AddLabel(panelObject, "Reward", {.position = {0, 120}, .size = {600, 100}},
                              "+14<sprite=0>");
    UIText& hidden =
        AddLabel(panelObject, "Hidden", {.position = {0, -140}, .size = {600, 80}}, "???");
    hidden.SetFontSize(56.0f);
    SceneObject& buttonObject =
        scene.Element(panelObject, "Continue", {.position = {0, -300}, .size = {440, 150}});
    auto& face = buttonObject.AddComponent<SlicedFilledImage>();
    face.SetSprite(atlas.Find("Button"));
    face.SetColor(kButtonColor);
    buttonObject.AddComponent<Button>();
    AddLabel(buttonObject, "Caption", {.size = {400, 100}}, "Continue").SetColor(Color(1.0f));
    SceneObject& barObject =
        scene.Element(panelObject, "Bar", {.position = {0, -20}, .size = {500, 50}});
    barObject.AddComponent<SlicedFilledImage>().SetSprite(atlas.Find("BarBack"));
    auto& fill = scene
                     .Element(barObject, "Fill",
                              {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-8, -8}})
                     .AddComponent<SlicedFilledImage>();
    fill.SetSprite(atlas.Find("BarFill"));
    fill.SetColor({1.0f, 0.75f, 0.1f, 1.0f});
    fill.SetFillAmount(0.6f);
    // One step lays out and draws everything added above; the screenshot and the frame packet read
    // below both come from it.
    scene.engine.Step(1.0f / 60.0f);

    const auto path = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "ui";
    std::filesystem::create_directories(path);
    std::string error;
    ASSERT_TRUE(render->SaveScreenshot(path / "canvas.png", error)) << error;
    // The picture is read back from disk, so the checks cover the written PNG and not just the
    // renderer's memory.
    const Image image = LoadImageFile(path / "canvas.png", error);
    // The screen is 414 pixels wide. A failed load also ends here, with the reader's message.
    ASSERT_EQ(image.width, 414) << error;
    const FramePacket& frame = render->LastFrame();

    // The button's face, left of its caption: green, shaded no darker than the picture's lip.
    const auto buttonCorners = face.Rect().WorldCorners();
    // The sample is taken 12 pixels in from the left edge at half height, using the rectangle from
    // the layout rather than fixed coordinates.
    const Color button = PixelAtScreen(
        image, {buttonCorners[0].x + 12.0f, (buttonCorners[0].y + buttonCorners[2].y) / 2});
    // Green is held near the set value while red and blue get upper limits. The panel's pale blue,
    // with red at 0.85, or a white caption pixel would fail.
    EXPECT_NEAR(button.g, kButtonColor.g, 0.1f);
    EXPECT_LT(button.r, 0.3f);
    EXPECT_LT(button.b, 0.4f);

    // "关卡 12": the font has both characters and each leaves ink in its own glyph box.
    ASSERT_NE(Font::Default(), nullptr);
    EXPECT_TRUE(Font::Default()->HasGlyph(U'关'));
    EXPECT_TRUE(Font::Default()->HasGlyph(U'卡'));
    // Quads follow reading order, so 0 and 1 are the two Chinese characters and the digits come
    // later.
    for (std::uint32_t i = 0; i < 2; ++i) {
        const PixelBox glyph = NthQuad(frame, level, i);
        // Both counts are needed. An empty box would have panel colour but no ink, and a filled
        // block would have ink but no gaps.
        EXPECT_GT(CountNear(image, glyph, kInkColor, 0.1f), 40) << "glyph " << i << " has no ink";
        EXPECT_GT(CountNear(image, glyph, kPanelColor, 0.05f), 40) << "glyph " << i << " is a blob";
    }
    // "???", the hidden coffee's name: three marks, each with ink and a gap round it.
    ASSERT_EQ(hidden.Layout().quads.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const PixelBox mark = NthQuad(frame, hidden, i);
        // These marks are set at 56 units instead of 72 and have fewer strokes, so the limit is 15
        // pixels rather than 40.
        EXPECT_GT(CountNear(image, mark, kInkColor, 0.1f), 15) << "mark " << i << " has no ink";
        EXPECT_GT(CountNear(image, mark, kPanelColor, 0.05f), 15) << "mark " << i << " is a blob";
    }

    // The coin sits right of the digits, drawn from the atlas in its own gold.
    const PixelBox digits = BoxOfQuads(frame, reward, Font::Default()->Atlas().get());
    const PixelBox coin = BoxOfQuads(frame, reward, atlas.AtlasTexture().get());
    // An empty box has min above max, so this stops the test before the centre of nothing is
    // computed.
    ASSERT_LT(coin.min.x, coin.max.x) << "no coin drawn";
    // One pixel of overlap is allowed, because a glyph's quad may reach slightly beyond its ink.
    EXPECT_GE(coin.min.x, digits.max.x - 1.0f);
    const glm::vec2 coinCentre = (coin.min + coin.max) * 0.5f;
    // The sample lies halfway between the coin's centre and its right edge: for a coin 36 pixels
    // wide, 9 pixels right of the middle.
    const Color gold =
        PixelAtScreen(image, coinCentre + glm::vec2((coin.max.x - coin.min.x) * 0.25f, 0.0f));
    EXPECT_NEAR(gold.r, kCoinGold.r, 0.08f);
    EXPECT_NEAR(gold.g, kCoinGold.g, 0.08f);
    EXPECT_NEAR(gold.b, kCoinGold.b, 0.12f);
}

}  // namespace
}  // namespace Platform
