/*
 * Tests the game flow: state changes, completing, failing, continuing and restarting levels, and
 * what gets saved. The fixture loads the save and builds a level from three small lists. A Journal
 * then records state and level changes in the order they are raised; tests create it after their
 * preparation so that earlier events stay out. Game and LevelManager keep their state in statics,
 * which SavedLevelIndex resets, so checks on live values come before that call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FrameWork.h"
#include "core/Game.h"
#include "levels/LevelManagerMulti.h"
#include "platform/base/Application.h"
#include "platform/base/StaticReset.h"
#include "save/Save.h"
#include "support/LevelWorld.h"
#include "ui/UI.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Trellis::LevelManager;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

// Every transition that Game makes, recorded with the level index seen at that moment.
struct Journal {
    std::vector<std::string> events;

    Journal() {
        Game::OnStateChanged.Subscribe([this](GameStateEnum state) {
            EXPECT_EQ(Game::CurrentState(), state) << "raised before the state was written";
            // The state is written as its enum number; in the expected lists below, 1 is Game and
            // 5 is Pause.
            events.push_back("state " + std::to_string(static_cast<int>(state)) + " at level " +
                             std::to_string(LevelManager::LevelIndex));
        });
        Game::OnLevelChange.Subscribe([this] { events.emplace_back("level change"); });
    }
};

class GameTest : public ::testing::Test {
protected:
    GameTest()
        : manager(world.AddManager(world.StagelessList("Start", 3), world.StagelessList("Loop", 2),
                                   world.StagelessList("Hard", 2))) {
        // Load sets the persisted level index, so it runs before Build picks a level.
        Trellis::Save::Load();
        manager.Build();
    }

    [[nodiscard]] bool SaveExists() const {
        return std::filesystem::exists(world.data / "save.dat");
    }

    // The persisted level index as a fresh process would load it.
    static int SavedLevelIndex() {
        // Without the reset the index still in memory would be returned, and a test would pass
        // even if nothing had been saved.
        Platform::StaticReset::ResetAll();
        Trellis::Save::Load();
        return LevelManager::LevelIndex;
    }

    // Members are initialised in declaration order, and the manager is made by the world, so the
    // world must stay first.
    Testing::LevelWorld world;
    Trellis::LevelManagerMulti& manager;
};

TEST_F(GameTest, TheStateSetterRaisesOnlyOnAChangeAndAfterWriting) {
    Journal journal;

    // This call raises nothing because MainMenu is already the current state, and the second Game
    // call repeats the first, so four calls give two events.
    Game::SetCurrentState(GameStateEnum::MainMenu);
    Game::SetCurrentState(GameStateEnum::Game);
    Game::SetCurrentState(GameStateEnum::Game);
    Game::SetCurrentState(GameStateEnum::Pause);

    EXPECT_THAT(journal.events, ElementsAre("state 1 at level 0", "state 5 at level 0"));
}

TEST_F(GameTest, LevelCompleteShowsTheStateBeforeTheIndexMovesThenSaves) {
    Game::Activate();
    Journal journal;

    Game::LevelComplete();

    EXPECT_THAT(journal.events, ElementsAre("state 3 at level 0", "level change"));
    EXPECT_EQ(LevelManager::LevelIndex, 1);
    EXPECT_EQ(SavedLevelIndex(), 1);
}

TEST_F(GameTest, AHardLevelCompletionMarksItAndLeavesTheLevelIndex) {
    // An index other than 0 reveals both an unwanted advance and an unwanted reset.
    LevelManager::LevelIndex = 2;
    manager.isHardLevel = true;
    // Using slot 1 lets the check on slot 0 below catch a completion that is marked in the wrong
    // place.
    manager.hardLevelIndex = 1;
    manager.RestartLevel();
    Journal journal;

    Game::LevelComplete();

    EXPECT_THAT(journal.events, ElementsAre("state 3 at level 2", "level change"));
    EXPECT_EQ(LevelManager::LevelIndex, 2);
    EXPECT_EQ(LevelManager::completedHardLevels[1], 1);
    EXPECT_EQ(LevelManager::completedHardLevels[0], 0);
    // With the statics cleared, the 1 read afterwards can only come from the save file.
    Platform::StaticReset::ResetAll();
    Trellis::Save::Load();
    EXPECT_EQ(LevelManager::completedHardLevels[1], 1);
}

TEST_F(GameTest, ALevelFailureSavesNothingAndDoesNotChangeTheLevel) {
    Game::Activate();
    Journal journal;

    Game::LevelFail();

    EXPECT_THAT(journal.events, ElementsAre("state 2 at level 0"));
    // This also relies on Load, Build and Activate writing no save of their own.
    EXPECT_FALSE(SaveExists());
}

TEST_F(GameTest, ContinueEntersGameAndBuildsTheNextLevelWithoutALevelChange) {
    Game::Activate();
    Game::LevelComplete();
    // Created after LevelComplete, so that its state and level changes are not in the list.
    Journal journal;

    Game::Continue();
    world.Step();

    EXPECT_THAT(journal.events, ElementsAre("state 1 at level 1"));
    EXPECT_EQ(Testing::LevelWorld::CurrentLevelName(manager), "Start 1");
    // One frame after Continue, only the new level is left under the manager; the completed one is
    // gone.
    EXPECT_EQ(manager.Object().ChildCount(), 1u);
}

TEST_F(GameTest, RestartWithoutAMainMenuStaysInGameAndRebuildsTheSameLevel) {
    Game::Activate();
    Journal journal;

    Game::Restart();
    world.Step();

    // The state is already Game and the setter ignores a repeat, so only the level change is
    // raised.
    EXPECT_THAT(journal.events, ElementsAre("level change"));
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_EQ(Testing::LevelWorld::CurrentLevelName(manager), "Start 0");
    EXPECT_EQ(manager.Object().ChildCount(), 1u);
}

TEST_F(GameTest, RestartWithAMainMenuReturnsToIt) {
    // Set by hand in place of UI::Init; this flag is what sends Restart to the menu instead of
    // back into Game.
    Trellis::UI::UI::SetHasMainMenu(true);
    Game::Activate();
    Game::LevelFail();
    Journal journal;

    Game::Restart();

    EXPECT_THAT(journal.events, ElementsAre("state 0 at level 0", "level change"));
}

TEST_F(GameTest, APauseSavesEverythingAndAResumeNothing) {
    world.engine.CreateObject("FrameWork").AddComponent<Trellis::Core::FrameWork>();
    // Any earlier save is removed so that the file checks below see only what the pause
    // notifications write. Removing a file that does not exist is not an error.
    std::filesystem::remove(world.data / "save.dat");
    // The value 2 differs from the initial 0, so reading it back shows that the pause wrote the
    // current index.
    LevelManager::LevelIndex = 2;

    Platform::Application::NotifyPause(false);
    EXPECT_FALSE(SaveExists());
    Platform::Application::NotifyPause(true);

    EXPECT_TRUE(SaveExists());
    EXPECT_EQ(SavedLevelIndex(), 2);
}

}  // namespace
