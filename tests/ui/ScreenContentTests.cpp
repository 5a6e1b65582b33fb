/*
 * Loads a small scene from JSON text and checks that the references written in it as path and type
 * become real component pointers on the UI root and its screens. Component types are registered
 * first, then the text is parsed and instantiated, and the pointers are compared with components
 * looked up by path.
 */
#include "ui/ScreenComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/content/Template.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "ui/GameUI.h"
#include "ui/MainMenuUI.h"
#include "ui/UI.h"

namespace {

using namespace Trellis::UI;

// The root and two screens as a scene lays them out, the HUD hidden.
constexpr const char* kScreens = R"({"objects": [{"name": "Screens", "children": [
  {"name": "UI", "components": [{"type": "Trellis::UI::UI", "fields": {
     "_subUIs": [{"path": "Screens/MainMenuUI", "type": "Trellis::UI::MainMenuUI"},
                 {"path": "Screens/GameUI", "type": "Trellis::UI::GameUI"}],
     "gameUI": {"path": "Screens/GameUI", "type": "Trellis::UI::GameUI"}}}]},
  {"name": "MainMenuUI", "components": [{"type": "Trellis::UI::MainMenuUI", "fields": {
     "_tapToPlay": {"path": "Screens/MainMenuUI/TapToPlay", "type": "Platform::Button"}}}],
   "children": [{"name": "TapToPlay", "components": [{"type": "Platform::Button"}]}]},
  {"name": "GameUI", "active": false, "components": [{"type": "Trellis::UI::GameUI"}]}]}]})";

TEST(ScreenContent, TheRootAndItsScreensAreWiredFromContent) {
    Platform::Engine engine;
    Platform::ContentLibrary library(std::filesystem::temp_directory_path());
    // Must come before the scene is instantiated, because the content names its components by
    // type. Button is registered separately on the next line.
    RegisterScreenComponents(library.Registry());
    library.Registry().Register<Platform::Button>();

    Platform::SceneObject& screens =
        Platform::Instantiate(*library.ParseText(kScreens, "scenes/Screens.json"));
    const UI* root = screens.Find("UI")->GetComponent<UI>();
    auto* menu = screens.Find("MainMenuUI")->GetComponent<MainMenuUI>();
    // The HUD is inactive in the content, yet both this lookup and the references to it must still
    // find it.
    auto* hud = screens.Find("GameUI")->GetComponent<GameUI>();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(hud, nullptr);
    // The list must keep the order of the content: menu first, then HUD.
    EXPECT_EQ(root->_subUIs, (std::vector<SubUI*>{menu, hud}));
    EXPECT_EQ(root->gameUI, hud);
    EXPECT_EQ(menu->_tapToPlay,
              screens.Find("MainMenuUI/TapToPlay")->GetComponent<Platform::Button>());
}

}  // namespace
