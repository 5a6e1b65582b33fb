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

using GameScreens = Testing::GameScene;

// Draws the level-complete screen mid-burst through the real renderer (offscreen driver) and
// checks that the coins are on screen, in flight, in their gold.
TEST_F(GameScreens, TheLevelCompleteScreenMidBurstOnScreen) {
    auto& render = engine.GetSystem<Platform::RenderSystem>();
    ASSERT_NE(Testing::OpenOffscreenWindow(render), nullptr);
    LoadGameScene();
    TapOn("UI/MainMenuUI/TapToPlay");
    Game::LevelComplete();
    Run(0.6f);

    const Platform::Image image = Testing::SaveShot(render, "level-complete.png");
    ASSERT_GT(image.width, 0);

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
