#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/FrameworkComponents.h"
#include "core/Game.h"
#include "levels/LevelManagerMulti.h"
#include "levels/MultiStageLevel.h"
#include "platform/base/StaticReset.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/PlatformComponents.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "save/Save.h"
#include "support/DataFolder.h"

namespace {

using Trellis::LevelManager;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

const std::filesystem::path kContent = std::filesystem::path(BREWLINE_SOURCE_DIR) / "content";

// The shipped content folder over a fresh engine and persistent data folder, as the game starts.
class GameStartupTest : public ::testing::Test {
protected:
    GameStartupTest() : library(kContent) {
        Platform::RegisterPlatformComponents(library.Registry());
        Trellis::RegisterFrameworkComponents(library.Registry());
    }

    void LoadGameScene() {
        const auto& scenes = library.BuildScenes();
        const auto game = std::find(scenes.begin(), scenes.end(), "scenes/Game.json");
        ASSERT_NE(game, scenes.end());
        library.LoadScene(static_cast<int>(game - scenes.begin()));
        engine.Step(1.0f / 60.0f);
    }

    static std::string CurrentLevelName() {
        const auto& manager =
            dynamic_cast<const Trellis::LevelManagerMulti&>(LevelManager::Instance());
        return manager._currentLevel ? manager._currentLevel->Object().Name() : "";
    }

    Testing::DataFolder data;
    Platform::Engine engine;
    Platform::ContentLibrary library;
};

TEST_F(GameStartupTest, AFirstStartReachesGameWithTheFirstTemplateBuilt) {
    LoadGameScene();

    EXPECT_TRUE(Game::Initialized);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_EQ(CurrentLevelName(), "Start 1");
    EXPECT_EQ(LevelManager::completedHardLevels.size(), 100u);
    EXPECT_FALSE(Trellis::Save::Exists());
}

TEST_F(GameStartupTest, AStartWithASaveBuildsTheLevelItSelectsAndPlayMovesOn) {
    Trellis::Save::Load();
    LevelManager::LevelIndex = 1;
    Trellis::Save::SaveGame();
    Platform::StaticReset::ResetAll();

    LoadGameScene();
    EXPECT_EQ(CurrentLevelName(), "Start 2");

    Game::LevelComplete();
    Game::Continue();
    engine.Step(1.0f / 60.0f);

    // LevelIndex 2, past the two starting levels: loop template 2 % 2, showing its first stage.
    EXPECT_EQ(CurrentLevelName(), "Loop 1");
    const auto& manager = dynamic_cast<const Trellis::LevelManagerMulti&>(LevelManager::Instance());
    const auto& level = dynamic_cast<const Trellis::MultiStageLevel&>(*manager._currentLevel.Get());
    EXPECT_EQ(level._currentStage->Object().Name(), "Stage 1");
    EXPECT_EQ(manager.Object().ChildCount(), 1u);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
}

}  // namespace
