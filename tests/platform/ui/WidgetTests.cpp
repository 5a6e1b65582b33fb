#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UIText.h"
#include "support/AtlasChecks.h"

using Platform::SceneObject;
using Platform::SlicedFilledImage;
using Platform::SpriteAtlas;
using Platform::TextQuad;
using Platform::UIText;
using Testing::UITestScene;

namespace {

// Rich text ------------------------------------------------------------------------------------

struct RichTextCase {
    const char* text;
    std::u32string glyphs;     // code points drawn as glyphs, in order (spaces draw nothing)
    std::vector<int> sprites;  // sprite indices drawn inline, in order
};

void PrintTo(const RichTextCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class RichText : public ::testing::TestWithParam<RichTextCase> {};

TEST_P(RichText, SplitsTextFromSpriteTagsAndKeepsMalformedTagsAsText) {
    UITestScene scene;
    auto& label = scene.Element("Label", {.size = {600, 60}}).AddComponent<UIText>();
    label.SetText(GetParam().text);

    std::u32string glyphs;
    std::vector<int> sprites;
    for (const TextQuad& quad : label.Layout().quads) {
        if (quad.sprite >= 0) {
            sprites.push_back(quad.sprite);
        } else {
            glyphs += quad.codepoint;
        }
    }
    EXPECT_EQ(glyphs, GetParam().glyphs);
    EXPECT_EQ(sprites, GetParam().sprites);
}

INSTANTIATE_TEST_SUITE_P(Tags, RichText,
                         ::testing::Values(RichTextCase{"+14<sprite=0>", U"+14", {0}},
                                           RichTextCase{"{0}<sprite=2>", U"{0}", {2}},
                                           RichTextCase{"关卡 12", U"关卡12", {}},
                                           RichTextCase{"<sprite=0><sprite=2>", U"", {0, 2}},
                                           RichTextCase{"5<sprite=0", U"5<sprite=0", {}},
                                           RichTextCase{"5<sprite=>", U"5<sprite=>", {}},
                                           RichTextCase{"5<sprite=x>", U"5<sprite=x>", {}},
                                           RichTextCase{"5<sprite=99>", U"5<sprite=99>", {}},
                                           RichTextCase{"5<Sprite=0>", U"5<Sprite=0>", {}}));

TEST(RichTextDrawing, TheCoinComesFromTheAtlasInItsOwnColoursAfterTheDigits) {
    UITestScene scene;
    auto& label = scene.Element("Label", {.size = {600, 60}}).AddComponent<UIText>();
    label.SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    label.SetText("+14<sprite=0>");
    scene.engine.Step(1.0f / 60.0f);

    const auto& frame = scene.Frame();
    const auto& coin = *SpriteAtlas::Default().Find("Coin");
    ASSERT_EQ(frame.overlay.size(), 2u);  // one batch of glyphs, one of the atlas
    EXPECT_EQ(frame.overlay[1].texture, coin.texture.get());
    ASSERT_EQ(frame.overlay[1].vertexCount, 4u);
    const auto& coinCorner = frame.overlayVertices[frame.overlay[1].firstVertex];
    EXPECT_EQ(coinCorner.color, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_EQ(coinCorner.uv, glm::vec2(coin.uvRect.x, coin.uvRect.y));
    const auto& lastGlyph =
        frame.overlayVertices[frame.overlay[0].firstVertex + frame.overlay[0].vertexCount - 3];
    EXPECT_GE(coinCorner.position.x, lastGlyph.position.x);
    EXPECT_EQ(frame.overlayVertices[frame.overlay[0].firstVertex].color,
              glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST(RichTextDrawing, AlignmentPlacesTheTextBoxInsideTheRectangle) {
    UITestScene scene;  // canvas factor 0.5: the label's 400 units are 200 screen pixels
    SceneObject& object = scene.Element("Label", {.size = {400, 100}});
    auto& label = object.AddComponent<UIText>();
    label.SetText("HARD 3");
    label.SetFontSize(40.0f);
    const auto corners = label.Rect().WorldCorners();

    label.SetAlignment(Platform::HorizontalAlignment::Left, Platform::VerticalAlignment::Top);
    scene.engine.Step(1.0f / 60.0f);
    const auto& left = scene.Frame().overlayVertices;
    ASSERT_FALSE(left.empty());
    EXPECT_NEAR(left.front().position.x, corners[0].x, 4.0f);
    float top = 0.0f;
    for (const auto& v : left) {
        top = std::max(top, v.position.y);
    }
    EXPECT_LE(top, corners[2].y + 0.01f);
    EXPECT_GT(top, corners[2].y - 20.0f);

    label.SetAlignment(Platform::HorizontalAlignment::Right, Platform::VerticalAlignment::Bottom);
    scene.engine.Step(1.0f / 60.0f);
    float right = 0.0f;
    float bottom = 1e9f;
    for (const auto& v : scene.Frame().overlayVertices) {
        right = std::max(right, v.position.x);
        bottom = std::min(bottom, v.position.y);
    }
    EXPECT_NEAR(right, corners[2].x, 4.0f);
    EXPECT_GE(bottom, corners[0].y - 0.01f);
}

// Sliced filled image ---------------------------------------------------------------------------

struct Span {
    float min;
    float max;
};

// The screen x extent of every quad drawn for `image`, in order.
std::vector<Span> QuadSpansX(const Platform::FramePacket& frame) {
    std::vector<Span> spans;
    for (std::size_t i = 0; i < frame.overlayVertices.size(); i += 4) {
        spans.push_back(
            {frame.overlayVertices[i].position.x, frame.overlayVertices[i + 1].position.x});
    }
    return spans;
}

class SlicedBar : public ::testing::Test {
protected:
    SlicedBar() {
        // Factor 1: canvas units are screen pixels. The bar is 300 x 32 at x 100..400.
        scene.canvasObject.GetComponent<Platform::Canvas>()->SetReferenceResolution({828, 1792});
        bar = &scene
                   .Element("Bar", {.anchorMin = {0, 0},
                                    .anchorMax = {0, 0},
                                    .pivot = {0, 0},
                                    .position = {100, 100},
                                    .size = {300, 32}})
                   .AddComponent<SlicedFilledImage>();
        bar->SetSprite(SpriteAtlas::Default().Find("BarFill"));  // 64 x 32, 14-pixel borders
        scene.engine.Step(1.0f / 60.0f);
    }

    UITestScene scene{{828, 1792}};
    SlicedFilledImage* bar = nullptr;
};

TEST_F(SlicedBar, KeepsTheBordersAndStretchesTheMiddle) {
    const auto spans = QuadSpansX(scene.Frame());
    ASSERT_EQ(spans.size(), 9u);
    const std::set<float> edges = [&] {
        std::set<float> all;
        for (const Span& s : spans) {
            all.insert(s.min);
            all.insert(s.max);
        }
        return all;
    }();
    EXPECT_EQ(edges, (std::set<float>{100.0f, 114.0f, 386.0f, 400.0f}));
    // The left column samples exactly the sprite's 14 left pixels.
    const auto& sprite = *bar->GetSprite();
    const float uvPerPixel = (sprite.uvRect.z - sprite.uvRect.x) / 64.0f;
    const auto& v = scene.Frame().overlayVertices;
    EXPECT_FLOAT_EQ(v[1].uv.x - v[0].uv.x, 14.0f * uvPerPixel);

    bar->SetNativeSize();
    // The size comes back from the sprite's place in the atlas, in floats: near, not exact.
    EXPECT_NEAR(bar->Rect().Size().x, 64.0f, 1e-3f);
    EXPECT_NEAR(bar->Rect().Size().y, 32.0f, 1e-3f);
}

TEST_F(SlicedBar, FillCutsThePictureAlongItsDirection) {
    struct Case {
        SlicedFilledImage::FillDirection direction;
        float fill;
        float expectedMin;
        float expectedMax;
    };
    using enum SlicedFilledImage::FillDirection;
    for (const Case& c : {Case{Right, 0.5f, 100.0f, 250.0f}, Case{Right, 0.02f, 100.0f, 106.0f},
                          Case{Left, 0.25f, 325.0f, 400.0f}, Case{Right, 1.5f, 100.0f, 400.0f}}) {
        bar->SetDirection(c.direction);
        bar->SetFillAmount(c.fill);
        scene.engine.Step(1.0f / 60.0f);
        float min = 1e9f;
        float max = -1e9f;
        for (const Span& s : QuadSpansX(scene.Frame())) {
            min = std::min(min, s.min);
            max = std::max(max, s.max);
        }
        EXPECT_FLOAT_EQ(min, c.expectedMin) << "fill " << c.fill;
        EXPECT_FLOAT_EQ(max, c.expectedMax) << "fill " << c.fill;
    }
    bar->SetFillAmount(0.0f);
    scene.engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(scene.Frame().overlayVertices.empty());
}

TEST_F(SlicedBar, ACutBorderSamplesOnlyThePartThatShows) {
    bar->SetFillAmount(0.02f);  // 6 of the 14 border pixels
    scene.engine.Step(1.0f / 60.0f);
    const auto& v = scene.Frame().overlayVertices;
    ASSERT_EQ(v.size(), 12u);  // the left column's three cells
    const auto& sprite = *bar->GetSprite();
    EXPECT_NEAR(v[1].uv.x - v[0].uv.x, 6.0f * (sprite.uvRect.z - sprite.uvRect.x) / 64.0f, 1e-6f);
}

// Atlas -----------------------------------------------------------------------------------------

TEST(UISpriteAtlas, HoldsEveryPictureByNameWithInkAndNoOverlap) {
    const SpriteAtlas& atlas = SpriteAtlas::Default();
    Testing::ExpectPackedPictures(
        atlas, {"Coin", "Star", "Gem", "Heart", "Lock", "Gear", "Hand", "SunRay", "Panel", "Button",
                "BarBack", "BarFill", "Disc", "Ring"});
    EXPECT_EQ(atlas.RichTextSprites().At(0), atlas.Find("Coin").get());
    EXPECT_EQ(atlas.RichTextSprites().At(2), atlas.Find("Gem").get());
    EXPECT_NE(atlas.Find("Button")->border, glm::vec4(0.0f));
}

// Tween hooks -----------------------------------------------------------------------------------

TEST(WidgetTweens, ColourAlphaScaleAnchoredPositionAndFillReachTheirEnds) {
    UITestScene scene;
    SceneObject& object = scene.Element("Bar", {.size = {200, 40}});
    auto& bar = object.AddComponent<SlicedFilledImage>();
    auto& group = object.AddComponent<Platform::CanvasGroup>();
    auto& label = scene.Element(object, "Label").AddComponent<UIText>();
    auto& tweens = scene.engine.GetSystem<Platform::TweenSystem>();
    bar.SetFillAmount(0.0f);
    tweens.FillTo(bar, 0.75f, 0.5f);
    tweens.ColorTo(bar, {1.0f, 0.0f, 0.0f, 1.0f}, 0.5f);
    tweens.FadeTo(group, 0.25f, 0.5f);
    tweens.FadeTo(label, 0.5f, 0.5f);
    tweens.ScaleTo(object.GetTransform(), 2.0f, 0.5f);
    tweens.MoveAnchoredAxisTo(bar.Rect(), Platform::TweenAxis::Y, 300.0f, 0.5f);

    scene.engine.Step(0.25f);
    EXPECT_GT(bar.FillAmount(), 0.0f);
    EXPECT_LT(bar.FillAmount(), 0.75f);
    for (int i = 0; i < 40; ++i) {
        scene.engine.Step(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.75f);
    EXPECT_EQ(bar.Color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(label.Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(bar.Rect().AnchoredPosition().y, 300.0f);
    // What is drawn follows: the bar red at a quarter alpha, the label at an eighth.
    EXPECT_FLOAT_EQ(bar.DrawnColor().a, 0.25f);
    EXPECT_FLOAT_EQ(label.DrawnColor().a, 0.125f);
}

}  // namespace
