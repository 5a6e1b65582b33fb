// The game scene's settings: the gear on the HUD, the switches, the how-to-play tabs and the
// desktop keys, driven by taps and key presses as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Game.h"
#include "game/meta/CoffeeCollectionManager.h"
#include "platform/input/Keyboard.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/UIText.h"
#include "services/AudioManager.h"
#include "support/GameScene.h"
#include "support/OffscreenWindow.h"
#include "ui/TabbedUIPanel.h"

namespace {

using Platform::KeyCode;
using Trellis::AudioManager;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

// Drives the settings of the loaded game scene from the outside: taps and key presses go in, and
// the tests read back which objects are active, the game state, the clock, the audio flag and the
// full-screen flag. Play comes first in each test, since the scene starts on the main menu and the
// settings hang under the in-game UI. Panels are given game time through Run before the next tap
// or check that depends on them having opened or closed.
class SettingsScene : public Testing::GameScene {
protected:
    void Play() {
        LoadGameScene();
        TapOn("UI/MainMenuUI/TapToPlay");
        Run(0.5f);
    }
    // One full key stroke over two frames: the first sees the key down, the second sees it up.
    // Without the second frame, a repeated Press of the same key would look like one long hold.
    void Press(KeyCode key) {
        Platform::Keyboard::SetKey(key, true);
        engine.Step(kFrame);
        Platform::Keyboard::SetKey(key, false);
        engine.Step(kFrame);
    }
    // Counts an object as hidden when a parent is switched off, even if its own flag is still on.
    [[nodiscard]] bool Shown(const std::string& path) const {
        return Find(path).ActiveInHierarchy();
    }
    [[nodiscard]] Trellis::UI::TabbedUIPanel& Help() const {
        return *Find("UI/GameUI/Settings/Help").GetComponent<Trellis::UI::TabbedUIPanel>();
    }

    static constexpr const char* kWindow = "UI/GameUI/Settings/Window";
};

TEST_F(SettingsScene, TheGearOpensThePanelWhilePlayGoesOnAndItsSwitchesWork) {
    Play();
    TapOn("UI/GameUI/Settings/Gear");
    EXPECT_TRUE(Shown(kWindow));
    const double before = Platform::Time::Now();
    Run(0.6f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    // 0.6 s were run, so a gain above 0.5 leaves room for frame rounding yet fails if the open
    // panel stops or slows the clock.
    EXPECT_GT(Platform::Time::Now(), before + 0.5) << "game time runs on behind it";

    // The tap flips the switch, so the check after it means something only if sound starts on.
    ASSERT_TRUE(AudioManager::AudioEnabled);
    TapOn(std::string(kWindow) + "/Body/Sound");
    EXPECT_FALSE(AudioManager::AudioEnabled);
    TapOn(std::string(kWindow) + "/Body/Resume");
    Run(0.3f);
    EXPECT_FALSE(Shown(kWindow));
}

TEST_F(SettingsScene, EscapeClosesTheTopPanelFirstAndOpensTheSettingsWhenNoneIsOpen) {
    Play();
    Press(KeyCode::Escape);
    EXPECT_TRUE(Shown(kWindow));
    Run(0.6f);
    TapOn(std::string(kWindow) + "/Body/HowToPlay");
    EXPECT_TRUE(Help().IsOpen());
    Run(0.6f);

    // Two panels are open here, so it takes two strokes to clear them: the first leaves the window
    // up, the second closes it, and the third, with nothing open, brings it back.
    Press(KeyCode::Escape);
    Run(0.6f);
    EXPECT_FALSE(Help().IsActive()) << "the help lies on top: it closes first";
    EXPECT_TRUE(Shown(kWindow));
    Press(KeyCode::Escape);
    Run(0.3f);
    EXPECT_FALSE(Shown(kWindow));
    Press(KeyCode::Escape);
    EXPECT_TRUE(Shown(kWindow));
}

TEST_F(SettingsScene, EscapeClosesTheCoffeeCollectionAndOpensNothingElse) {
    Play();
    auto& gallery =
        *Find("CoffeeCollectionManager").GetComponent<Brewline::CoffeeCollectionManager>();
    gallery.OpenCoffeeCollection();
    ASSERT_TRUE(gallery.IsOpen());
    Press(KeyCode::Escape);
    EXPECT_FALSE(gallery.IsOpen());
    EXPECT_EQ(Platform::Time::TimeScale(), 1.0f) << "game time runs again";
    // One stroke must do one thing: the Escape that closed the gallery may not also open the
    // settings.
    EXPECT_FALSE(Shown(kWindow));
}

TEST_F(SettingsScene, TheHowToPlayTabsCarryTheirTitlesAndPages) {
    Play();
    TapOn("UI/GameUI/Settings/Gear");
    Run(0.6f);
    TapOn(std::string(kWindow) + "/Body/HowToPlay");
    Run(0.6f);
    const auto& tabs = Help().Tabs();
    // Stops the test here if a tab is missing, as the lines below index up to 2.
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0]->Button()->titleText->Text(), "CUPS");
    EXPECT_EQ(tabs[2]->Button()->titleText->Text(), "BOOSTERS");
    EXPECT_LT(tabs[0]->Button()->Object().GetTransform().Position().x,
              tabs[1]->Button()->Object().GetTransform().Position().x)
        << "the buttons stand in a row";

    Tap(glm::vec2(tabs[2]->Button()->Object().GetTransform().Position()));
    EXPECT_EQ(Help().SelectedTab(), tabs[2].get());
    const auto* page = tabs[2]->Panel()->Object().GetComponentInChildren<Platform::UIText>();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->Text().find("Rewind"), std::string::npos);
    // Reads the page's own flag, so it proves that choosing the third tab switched the first page
    // off, not merely that a parent is hidden.
    EXPECT_FALSE(tabs[0]->Panel()->Object().ActiveSelf());
}

TEST_F(SettingsScene, F11AndAltEnterSwitchFullScreen) {
    Play();
    Press(KeyCode::F11);
    EXPECT_TRUE(Platform::Screen::FullScreen());
    // Held outside Press so that Alt stays down through both of its frames, and let go before
    // Enter is tried alone.
    Platform::Keyboard::SetKey(KeyCode::LeftAlt, true);
    Press(KeyCode::Return);
    Platform::Keyboard::SetKey(KeyCode::LeftAlt, false);
    EXPECT_FALSE(Platform::Screen::FullScreen());
    // Full screen is off at this point, so an Enter wrongly taken as the shortcut would turn it on
    // and be caught.
    Press(KeyCode::Return);
    EXPECT_FALSE(Platform::Screen::FullScreen()) << "Enter alone is no shortcut";
}

// Drawn through the real renderer for a person to look at.
TEST_F(SettingsScene, ThePanelsOnScreen) {
    auto& render = engine.GetSystem<Platform::RenderSystem>();
    ASSERT_NE(Testing::OpenOffscreenWindow(render), nullptr);
    Play();
    TapOn("UI/GameUI/Settings/Gear");
    Run(0.6f);
    const auto folder = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "e2e";
    // Does nothing if the folder is already there, so repeated runs work.
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(render.SaveScreenshot(folder / "settings-panel.png", error)) << error;
    TapOn(std::string(kWindow) + "/Body/HowToPlay");
    Run(0.6f);
    ASSERT_TRUE(render.SaveScreenshot(folder / "how-to-play.png", error)) << error;
}

}  // namespace
