/*
 * Builds a GameUI by hand in a bare engine and checks that its level label follows the level
 * manager's state: the text is there after the first engine step and is read again after
 * Game::OnLevelChange is raised.
 */
#include <gtest/gtest.h>

#include "core/Game.h"
#include "levels/LevelManagerSingle.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "ui/GameUI.h"

namespace Trellis::UI {
namespace {

TEST(HudLabel, ShowsTheLevelShownToThePlayerAndRefreshesOnEveryLevelChange) {
    Platform::Engine engine;
    auto& levels = engine.CreateObject("LevelManager").AddComponent<LevelManagerSingle>();
    Platform::SceneObject& hud = engine.CreateObject("GameUI");
    hud.AddComponent<Platform::RectTransform>();
    hud.AddComponent<Platform::CanvasGroup>();
    Platform::SceneObject& label = hud.CreateChild("Level");
    label.AddComponent<Platform::RectTransform>();
    auto& gameUI = hud.AddComponent<GameUI>();
    gameUI.levelText = &label.AddComponent<Platform::UIText>();
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(gameUI.levelText->Text(), "关卡 1");

    // LevelIndex counts from zero and the label adds one, so 4 reads as 5.
    LevelManager::LevelIndex = 4;
    Core::Game::OnLevelChange.Raise();
    EXPECT_EQ(gameUI.levelText->Text(), "关卡 5");

    // A hard level shows its own zero-based counter instead: hardLevelIndex 2 reads as 3, with
    // LevelIndex still at 4.
    levels.isHardLevel = true;
    levels.hardLevelIndex = 2;
    Core::Game::OnLevelChange.Raise();
    EXPECT_EQ(gameUI.levelText->Text(), "HARD 3");
}

}  // namespace
}  // namespace Trellis::UI
