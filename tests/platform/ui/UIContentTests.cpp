/*
 * Loads a screen of widgets from JSON text and checks that each field arrives in the component it
 * belongs to, that the normalised form of the file is stable, and that a bad sprite name is
 * reported at its exact place. The fixture registers the component types with a content library;
 * Build parses text through that library and instantiates the result. The normalising test goes
 * through a real file in a temporary data folder instead, because that function takes a path in
 * the library.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/app/PlatformComponents.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentNormaliser.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIText.h"
#include "support/DataFolder.h"

namespace Platform {
namespace {

// The values are picked up one by one in the tests below, so a change here needs a matching change
// there. The button and the toggle refer to graphics by path, and those graphics sit in children
// listed after the component that names them, so a reference can be resolved only once the objects
// below exist.
constexpr std::string_view kScreen = R"({"objects": [{"name": "Screen", "components": [
        {"type": "Platform::Canvas", "fields": {"sortingOrder": 3}}],
      "children": [
        {"name": "Panel", "components": [
          {"type": "Platform::RectTransform", "fields": {"anchoredPosition": [10, 20],
             "pivot": [0, 1], "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [300, 200]}},
          {"type": "Platform::CanvasGroup", "fields": {"alpha": 0.5, "interactable": false}},
          {"type": "Platform::SlicedFilledImage", "fields": {"sprite": "BarFill",
             "color": "#FF8000", "fillAmount": 0.25, "fillDirection": "Up"}}],
         "children": [
          {"name": "Title", "components": [{"type": "Platform::UIText", "fields": {
             "text": "关卡 12", "fontSize": 50, "horizontalAlignment": "Left",
             "verticalAlignment": "Top", "wrapsLines": true}}]},
          {"name": "Play", "components": [
            {"type": "Platform::Button", "fields": {"interactable": false,
               "targetGraphic": {"path": "Screen/Panel/Play/Face", "type": "Platform::UIImage"}}}],
           "children": [{"name": "Face", "components": [
             {"type": "Platform::UIImage", "fields": {"sprite": "Button", "raycastTarget": false}}]}]},
          {"name": "Sound", "components": [
            {"type": "Platform::UIImage", "fields": {"sprite": "Coin"}},
            {"type": "Platform::Toggle", "fields": {"isOn": false,
               "checkGraphic": {"path": "Screen/Panel/Sound/Knob", "type": "Platform::UIImage"}}}],
           "children": [{"name": "Knob", "components": [{"type": "Platform::UIImage"}]}]}
        ]}]}]})";

// The folder is declared before the library because the library is constructed from its path, and
// members are initialised in order of declaration.
class UIContent : public ::testing::Test {
protected:
    // The screen size is static and other tests change it, so it is set again for each test. The
    // types are registered before any text is parsed, since the content names its components by
    // type.
    UIContent() {
        Screen::SetSize(414, 896);
        RegisterPlatformComponents(library.Registry());
    }

    // The path is a label for the given text, not a file to open; it is the name that a
    // ContentError reports.
    SceneObject& Build(std::string_view text) {
        return Instantiate(*library.ParseText(text, "prefabs/Screen.json"));
    }

    Testing::DataFolder folder;
    Engine engine;
    ContentLibrary library{folder.Path()};
};

TEST_F(UIContent, AScreenOfEveryWidgetComesFromContent) {
    SceneObject& screen = Build(kScreen);

    EXPECT_EQ(screen.GetComponent<Canvas>()->SortingOrder(), 3);
    SceneObject& panel = *screen.Find("Panel");
    const auto& rect = *panel.GetComponent<RectTransform>();
    EXPECT_EQ(rect.AnchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(rect.Pivot(), glm::vec2(0, 1));
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(300, 200));
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(10, 20))
        << "kept, though the canvas got its rectangle after this was set";
    EXPECT_FLOAT_EQ(panel.GetComponent<CanvasGroup>()->Alpha(), 0.5f);
    EXPECT_FALSE(panel.GetComponent<CanvasGroup>()->Interactable());
    const auto& bar = *panel.GetComponent<SlicedFilledImage>();
    // Sprites are compared by address: the name in the content must lead to the very entry that
    // the atlas returns.
    EXPECT_EQ(bar.GetSprite(), SpriteAtlas::Default().Find("BarFill"));
    // The hex pair 80 is 128, hence 128 / 255 for green. The content gives no alpha, and the
    // colour comes out opaque.
    EXPECT_EQ(bar.Color(), glm::vec4(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.25f);
    EXPECT_EQ(bar.Direction(), SlicedFilledImage::FillDirection::Up);

    const auto& title = *screen.Find("Panel/Title")->GetComponent<UIText>();
    EXPECT_EQ(title.Text(), "关卡 12");
    EXPECT_FLOAT_EQ(title.FontSize(), 50.0f);
    EXPECT_EQ(title.Horizontal(), HorizontalAlignment::Left);
    EXPECT_EQ(title.Vertical(), VerticalAlignment::Top);
    EXPECT_TRUE(title.WrapsLines());

    const auto& play = *screen.Find("Panel/Play")->GetComponent<Button>();
    const auto* face = screen.Find("Panel/Play/Face")->GetComponent<UIImage>();
    EXPECT_FALSE(play.Interactable());
    // The path in the content has become a pointer to the component of the named type on that
    // object.
    EXPECT_EQ(play.TargetGraphic(), face);
    EXPECT_EQ(face->GetSprite(), SpriteAtlas::Default().Find("Button"));
    EXPECT_FALSE(face->RaycastTarget());

    const auto& sound = *screen.Find("Panel/Sound")->GetComponent<Toggle>();
    EXPECT_FALSE(sound.IsOn());
    const auto* soundImage = screen.Find("Panel/Sound")->GetComponent<UIImage>();
    // The content names no target graphic for this toggle, so it took the image on its own object.
    EXPECT_EQ(sound.TargetGraphic(), soundImage);
    EXPECT_EQ(soundImage->GetSprite(), Sprites::Find("Coin")) << "the engine's pictures first";
    EXPECT_EQ(sound.CheckGraphic(), screen.Find("Panel/Sound/Knob")->GetComponent<UIImage>());
    // The content does not disable the knob; the toggle does so because isOn is false.
    EXPECT_FALSE(sound.CheckGraphic()->Enabled()) << "the check shows only while on";
}

TEST_F(UIContent, TheNormalFormKeepsTheWidgetsFieldsAndDropsDefaults) {
    std::filesystem::create_directories(folder / "prefabs");
    folder.Write("prefabs/Screen.json", std::string(kScreen));
    const std::string once = NormaliseContentFile(library, "prefabs/Screen.json");
    // The normal form replaces the source and is normalised again. Getting the same text back
    // shows that a second pass changes nothing, so files do not keep shifting each time they are
    // written.
    folder.Write("prefabs/Screen.json", once);
    EXPECT_EQ(NormaliseContentFile(library, "prefabs/Screen.json"), once);

    // The source says [10, 20]; the normal form writes these numbers with a decimal part.
    EXPECT_NE(once.find(R"("anchoredPosition": [10.0, 20.0])"), std::string::npos) << once;
    EXPECT_NE(once.find(R"("fillDirection": "Up")"), std::string::npos) << once;
    EXPECT_NE(once.find(R"("sprite": "BarFill")"), std::string::npos) << once;
    EXPECT_NE(once.find(R"("path": "Screen/Panel/Play/Face")"), std::string::npos) << once;
    // The sound toggle shows its look on its own image, as it would anyway: nothing to write.
    const auto sound = once.find("Platform::Toggle");
    // The search below starts at the toggle because the Play button, earlier in the text, does
    // keep its targetGraphic. Without this check a missing toggle would go unnoticed.
    ASSERT_NE(sound, std::string::npos);
    EXPECT_EQ(once.find("targetGraphic", sound), std::string::npos) << once;
}

TEST_F(UIContent, AnUnknownSpriteIsAContentErrorAtItsField) {
    try {
        (void)Build(R"({"objects": [{"name": "Icon", "components": [
            {"type": "Platform::UIImage", "fields": {"sprite": "Teapot"}}]}]})");
        // Reached only if nothing was thrown; without it, a loader that accepted the name would
        // pass the test.
        FAIL() << "an unknown sprite loaded";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "prefabs/Screen.json");
        // The pointer leads from the root through the first object and its first component to the
        // field itself, so an author can find the mistake in a large file.
        EXPECT_EQ(error.Pointer(), "/objects/0/components/0/fields/sprite");
        EXPECT_NE(error.Message().find("Teapot"), std::string::npos) << error.what();
    }
    // A failed load must leave no half-built object in the scene.
    EXPECT_EQ(engine.ActiveScene().Find("Icon"), nullptr);
}

}  // namespace
}  // namespace Platform
