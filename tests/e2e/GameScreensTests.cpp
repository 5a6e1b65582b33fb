// The game scene's screens driven as a player would: taps on what the screens show, level ends
// called where the level would call them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "levels/LevelManager.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "support/GameScene.h"
#include "support/OffscreenWindow.h"
#include "ui/LevelCompleteUI.h"

namespace {

using Trellis::CurrencyManager;
using Trellis::LevelManager;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

class GameScreens : public Testing::GameScene {
protected:
    // Which of the four screens are up, in the root's order.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const char* screen : {"MainMenuUI", "GameUI", "LevelCompleteUI", "LevelFailUI"}) {
            shown.push_back(Find(std::string("UI/") + screen).ActiveSelf());
        }
        return shown;
    }
    // The amount after "+" on the level-complete screen.
    int ShownReward() const {
        const std::string text =
            Find("UI/LevelCompleteUI/Reward").GetComponent<Platform::UIText>()->Text();
        EXPECT_EQ(text.rfind('+', 0), 0u) << text;
        return std::stoi(text.substr(1));
    }
};

TEST_F(GameScreens, MenuToPlayToCompleteToContinueAndFailToRestart) {
    LoadGameScene();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Find("UI/GameUI/LevelText").GetComponent<Platform::UIText>()->Text(), "关卡 1");

    TapOn("UI/MainMenuUI/TapToPlay");
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));

    Game::LevelComplete();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false}));
    const int reward = ShownReward();
    EXPECT_GE(reward, 10);
    EXPECT_LE(reward, 14);
    TapOn("UI/LevelCompleteUI/Continue");
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::LevelComplete) << "not before 1 s";
    Run(1.5f);
    EXPECT_EQ(CurrencyManager::Balance(), reward);
    TapOn("UI/LevelCompleteUI/Continue");
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(CurrentLevelName(), "Start 2");

    Game::LevelFail();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true}));
    const Platform::SceneObject* failed = &Find("LevelManager/Start 2");
    Run(1.3f);
    TapOn("UI/LevelFailUI/Restart");
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::MainMenu) << "the scene has a main menu";
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    engine.Step(kFrame);
    EXPECT_EQ(CurrentLevelName(), "Start 2");
    EXPECT_NE(&Find("LevelManager/Start 2"), failed) << "rebuilt";
    EXPECT_EQ(LevelManager::LevelIndex, 1);
}

// Draws the level-complete screen mid-burst through the real renderer (offscreen driver) and
// checks that the coins are on screen, in flight, in their gold.
TEST_F(GameScreens, TheLevelCompleteScreenMidBurstOnScreen) {
    auto& render = engine.GetSystem<Platform::RenderSystem>();
    ASSERT_NE(Testing::OpenOffscreenWindow(render), nullptr);
    LoadGameScene();
    TapOn("UI/MainMenuUI/TapToPlay");
    Game::LevelComplete();
    Run(0.6f);

    const auto folder = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "e2e";
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(render.SaveScreenshot(folder / "level-complete.png", error)) << error;
    const Platform::Image image = Platform::LoadImageFile(folder / "level-complete.png", error);
    ASSERT_GT(image.width, 0) << error;

    int goldCoins = 0;
    for (int i = 0; i < 10; ++i) {
        const Platform::SceneObject& coin =
            Find("UI/LevelCompleteUI/CoinSpawn/Coin" + std::to_string(i));
        const glm::vec3 at = coin.GetTransform().Position();
        const bool onScreen = at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(image.width) &&
                              at.y < static_cast<float>(image.height);
        if (!onScreen || coin.GetTransform().LocalScale().x < 0.5f) {
            continue;
        }
        // A quarter of the way in from the centre: the coin's face, beside its middle mark.
        const auto corners = coin.GetComponent<Platform::RectTransform>()->WorldCorners();
        const float x = at.x + (corners[1].x - corners[0].x) * 0.25f;
        const Platform::Color pixel =
            image.PixelAt(static_cast<int>(x), image.height - 1 - static_cast<int>(at.y));
        goldCoins += pixel.r > 0.85f && pixel.g > 0.6f && pixel.b < 0.45f ? 1 : 0;
    }
    EXPECT_GE(goldCoins, 5) << "most coins are up and drawn at 0.6 s";
}

}  // namespace
