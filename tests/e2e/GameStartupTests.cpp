#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/Game.h"
#include "levels/LevelManagerMulti.h"
#include "platform/base/StaticReset.h"
#include "platform/scene/SceneObject.h"
#include "save/Save.h"
#include "support/GameScene.h"

namespace {

using Trellis::LevelManager;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

using GameStartupTest = Testing::GameScene;

TEST_F(GameStartupTest, AFirstStartWaitsOnTheMainMenuWithTheFirstTemplateBuilt) {
    LoadGameScene();

    EXPECT_TRUE(Game::Initialized);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::MainMenu);
    EXPECT_EQ(CurrentLevelName(), "Start 1");
    EXPECT_EQ(LevelManager::completedHardLevels.size(), 100u);
    EXPECT_FALSE(Trellis::Save::Exists());
}

TEST_F(GameStartupTest, AStartWithASaveBuildsTheLevelItSelectsAndPlayMovesOn) {
    Trellis::Save::Load();
    LevelManager::LevelIndex = 5;
    Trellis::Save::SaveGame();
    Platform::StaticReset::ResetAll();

    LoadGameScene();
    EXPECT_EQ(CurrentLevelName(), "Start 6");

    Game::LevelComplete();
    Game::Continue();
    engine.Step(1.0f / 60.0f);

    // LevelIndex 6, past the six starting levels: loop template 6 % 3.
    EXPECT_EQ(CurrentLevelName(), "Loop 1");
    const auto& manager = dynamic_cast<const Trellis::LevelManagerMulti&>(LevelManager::Instance());
    EXPECT_EQ(manager.Object().ChildCount(), 1u);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
}

}  // namespace
