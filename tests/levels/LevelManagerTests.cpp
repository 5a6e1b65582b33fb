/*
 * Tests how levels are chosen, built, replaced and finished, using small templates in a world set
 * up afresh for each test. A test sets the static LevelIndex or the hard-level fields, calls the
 * manager, and reads the result from the manager's child objects and _currentLevel. Replaced
 * levels leave at the end of a frame, so many checks come in pairs, before and after a step of the
 * world. Progress, the stage index and the game state are static too, and the later tests follow
 * how they drive completion and failure. The last test covers the manager that builds nothing
 * itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Game.h"
#include "levels/Level.h"
#include "levels/LevelManagerMulti.h"
#include "levels/LevelManagerSingle.h"
#include "levels/MultiStageLevel.h"
#include "levels/StagelessLevel.h"
#include "platform/base/Ref.h"
#include "platform/input/Keyboard.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "save/Save.h"
#include "support/LevelWorld.h"
#include "ui/UI.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Trellis::LevelManager;
using Trellis::UI::GameStateEnum;

class LevelManagerTest : public ::testing::Test {
protected:
    // The world member is constructed before this body runs, so the save is loaded with the engine
    // already in place.
    LevelManagerTest() { Trellis::Save::Load(); }

    // The names of the level objects under the manager, in child order.
    static std::vector<std::string> BuiltLevels(const Trellis::LevelManagerMulti& manager) {
        std::vector<std::string> names;
        const Platform::SceneObject& root = manager.Object();
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            names.push_back(root.Child(i).Name());
        }
        return names;
    }

    Testing::LevelWorld world;
};

TEST_F(LevelManagerTest, TheLoopListIsIndexedByLevelIndexModuloItsLength) {
    auto& manager =
        world.AddManager(world.StagelessList("Start", 10), world.StagelessList("Loop", 7));
    // The loop list is entered at LevelIndex modulo its length, not at its beginning: after ten
    // start levels, index 10 gives 10 % 7 = 3, and Loop 0 first comes up at 14.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "Start 0"}, {9, "Start 9"}, {10, "Loop 3"}, {11, "Loop 4"},
        {13, "Loop 6"}, {14, "Loop 0"}, {20, "Loop 6"}, {21, "Loop 0"},
    };
    for (const auto& [index, expected] : cases) {
        SCOPED_TRACE("LevelIndex " + std::to_string(index));
        LevelManager::LevelIndex = index;
        manager.Build();
        EXPECT_EQ(Testing::LevelWorld::CurrentLevelName(manager), expected);
        EXPECT_EQ(manager._currentLevel->Object().Parent(), &manager.Object());
    }
}

TEST_F(LevelManagerTest, RestartRebuildsTheSameTemplateAndTheOldLevelLeavesAtTheEndOfTheFrame) {
    auto& manager =
        world.AddManager(world.StagelessList("Start", 3), world.StagelessList("Loop", 2),
                         world.StagelessList("Hard", 2));
    LevelManager::LevelIndex = 1;
    manager.Build();
    // The Ref does not keep the level alive; it turns false once the level is freed, which lets
    // the test watch the old one go.
    const Platform::Ref<Trellis::Level> first = manager._currentLevel;

    manager.RestartLevel();

    EXPECT_NE(manager._currentLevel.Get(), first.Get());
    // Both levels hang under the manager until the frame ends, so code that looks at the children
    // right after a restart still sees the old one.
    EXPECT_THAT(BuiltLevels(manager), ElementsAre("Start 1", "Start 1"));
    world.Step();
    EXPECT_THAT(BuiltLevels(manager), ElementsAre("Start 1"));
    // The old level can no longer be found by type, although the Ref below shows that its memory
    // has not been released yet.
    EXPECT_THAT(Platform::Engine::Get().FindObjectsOfType<Trellis::Level>(true),
                ElementsAre(manager._currentLevel.Get()));
    EXPECT_TRUE(first) << "freed over the frames after";
    world.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(LevelManager::LevelIndex, 1);

    manager.isHardLevel = true;
    manager.hardLevelIndex = 1;
    // Two restarts within one frame leave two levels to be removed, and the step must clear both
    // and keep the newest. Neither restart may change the hard-level choice.
    manager.RestartLevel();
    manager.RestartLevel();
    world.Step();
    EXPECT_THAT(BuiltLevels(manager), ElementsAre("Hard 1"));
    EXPECT_TRUE(manager.isHardLevel);
    EXPECT_EQ(manager.hardLevelIndex, 1);
}

TEST_F(LevelManagerTest, NextLevelBuildsWhatTheAdvancedIndexSelects) {
    auto& manager =
        world.AddManager(world.StagelessList("Start", 2), world.StagelessList("Loop", 3));
    LevelManager::LevelIndex = 1;
    manager.Build();

    ++LevelManager::LevelIndex;
    // The test advances the index itself because NextLevel builds whatever the index selects.
    // Index 2 is past the two start levels, and 2 % 3 picks Loop 2.
    manager.NextLevel();
    world.Step();

    EXPECT_THAT(BuiltLevels(manager), ElementsAre("Loop 2"));
}

// The next normal level stands built and asleep once the screen has had its frames; the
// continue after a challenge leads to a normal level too.
TEST_F(LevelManagerTest, TheLevelCompleteScreenBuildsTheNextNormalLevelAheadAndNextLevelWakesIt) {
    auto& manager =
        world.AddManager(world.StagelessList("Start", 2), world.StagelessList("Loop", 3),
                         world.StagelessList("Hard", 1));
    manager.isHardLevel = true;
    manager.Build();
    LevelManager::LevelIndex = 1;
    world.Step();
    EXPECT_THAT(BuiltLevels(manager), ElementsAre("Hard 0"));  // nothing ahead during play

    Trellis::Core::Game::SetCurrentState(GameStateEnum::LevelComplete);
    world.Step();
    ASSERT_THAT(BuiltLevels(manager), ElementsAre("Hard 0", "Start 1"));
    // The reference is kept so that its address can be compared later: the same object must become
    // the current level, rather than a second copy of the template.
    const Platform::SceneObject& ahead = manager.Object().Child(1);
    EXPECT_FALSE(ahead.ActiveSelf());

    // The hard flag has to be cleared before Continue, as it decides which list the next level
    // comes from.
    manager.isHardLevel = false;
    Trellis::Core::Game::Continue();
    world.Step();

    EXPECT_EQ(&manager._currentLevel->Object(), &ahead);
    EXPECT_TRUE(ahead.ActiveInHierarchy());
    EXPECT_THAT(BuiltLevels(manager), ElementsAre("Start 1"));
}

TEST_F(LevelManagerTest, ALevelBuiltAheadForAnotherChoiceIsDroppedAndTheChosenOneBuilt) {
    auto& manager =
        world.AddManager(world.StagelessList("Start", 3), world.StagelessList("Loop", 2));
    manager.Build();
    Trellis::Core::Game::SetCurrentState(GameStateEnum::LevelComplete);
    // Index 1 is in force while the next level is prepared and then changes to 2, so the prepared
    // level no longer fits the choice.
    LevelManager::LevelIndex = 1;
    world.Step();
    const Platform::SceneObject& ahead = manager.Object().Child(1);

    LevelManager::LevelIndex = 2;
    Trellis::Core::Game::Continue();
    // Compared before the step, while the dropped level still exists; afterwards the reference may
    // point to a freed object.
    EXPECT_NE(&manager._currentLevel->Object(), &ahead);
    world.Step();

    EXPECT_THAT(BuiltLevels(manager), ElementsAre("Start 2"));
    EXPECT_TRUE(manager._currentLevel->Object().ActiveInHierarchy());
}

TEST_F(LevelManagerTest, OnLevelBuildFollowsConfigureOnEveryBuildWithTheNewLevel) {
    Trellis::MultiStageLevel::StageIndex = 1;
    auto& manager = world.AddManager({world.MultiStage("Staged", 3)}, {});
    std::vector<std::string> seen;
    // Subscribed before the first build so that it is recorded as well. The handler checks that
    // _currentLevel already points to the new level and that its stage is active, which means
    // configuring came first.
    manager.OnLevelBuild.Subscribe([&](Trellis::Level& level) {
        auto& staged = dynamic_cast<Trellis::MultiStageLevel&>(level);
        EXPECT_EQ(&level, manager._currentLevel.Get());
        const bool configured = staged._currentStage && staged._currentStage->Object().ActiveSelf();
        seen.push_back(configured ? staged._currentStage->Object().Name() : "not configured");
    });

    manager.Build();
    manager.RestartLevel();

    // Unloading a multi-stage level sets StageIndex back to 0 before the rebuild.
    EXPECT_THAT(seen, ElementsAre("Stage 1", "Stage 0"));
}

TEST_F(LevelManagerTest, AMultiStageLevelShowsOnlyItsStageAndLeavesProgressAsItIs) {
    // The stage index is static and is read when the level is configured, so it has to be set
    // before Build.
    Trellis::MultiStageLevel::StageIndex = 2;
    Trellis::Level::SetProgress(0.5f);
    auto& manager = world.AddManager({world.MultiStage("Staged", 3)}, {});

    manager.Build();

    const Platform::SceneObject& level = manager._currentLevel->Object();
    ASSERT_EQ(level.ChildCount(), 3u);
    EXPECT_FALSE(level.Child(0).ActiveSelf());
    EXPECT_FALSE(level.Child(1).ActiveSelf());
    EXPECT_TRUE(level.Child(2).ActiveSelf());
    EXPECT_EQ(Trellis::Level::Progress(), 0.5f);
}

TEST_F(LevelManagerTest, AStagelessLevelsConfigureLeavesProgressAsItIs) {
    // Progress is static and outlives any one level, so a value set beforehand shows whether the
    // build touches it.
    Trellis::Level::SetProgress(0.25f);
    auto& manager = world.AddManager(world.StagelessList("Start", 1), {});

    manager.Build();

    EXPECT_EQ(Trellis::Level::Progress(), 0.25f);
}

TEST_F(LevelManagerTest, ATemplateThatCannotBeChosenIsAClearErrorAndBuildsNothing) {
    auto& manager =
        world.AddManager(world.StagelessList("Start", 2), {}, world.StagelessList("Hard", 1));
    // This template's root has no Level component, so it loads well but cannot serve as a level.
    world.Write("levels/Bare.json", R"({"objects": [{"name": "Bare"}]})");
    auto& noLevel = world.AddManager({world.library.LoadTemplate("levels/Bare.json")}, {});
    struct Case {
        const char* name;
        Trellis::LevelManagerMulti* manager;
        int levelIndex;
        bool hard;
        int hardIndex;
        const char* message;
    };
    const std::vector<Case> cases{
        {"empty loop list", &manager, 2, false, 0, "_loopLevels is empty"},
        {"hard index past the end", &manager, 0, true, 1, "_hardLevels has no template 1"},
        {"no Level on the root", &noLevel, 0, false, 0, "levels/Bare.json has no Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelManager::LevelIndex = c.levelIndex;
        c.manager->isHardLevel = c.hard;
        c.manager->hardLevelIndex = c.hardIndex;
        try {
            c.manager->Build();
            // Reached only when Build returns without throwing. An exception of a type other than
            // std::logic_error is not caught here and fails the test as well.
            ADD_FAILURE() << "built";
        } catch (const std::logic_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
            EXPECT_THAT(error.what(), HasSubstr("Levels"));
        }
        // A refused build must leave no half-made level under the manager.
        EXPECT_EQ(c.manager->Object().ChildCount(), 0u);
    }
}

TEST_F(LevelManagerTest, ProgressRaisesItsEventAndCompletesTheLevelAtOne) {
    auto& manager = world.AddManager(world.StagelessList("Start", 2), {});
    manager.Build();
    std::vector<float> progress;
    Trellis::Level::OnLevelProgressChange.Subscribe([&](float p) { progress.push_back(p); });

    Trellis::Level::SetProgress(0.5f);
    // Half progress raises the event but leaves the state as it was; only the value 1 completes
    // the level, which also moves LevelIndex from 0 to 1.
    EXPECT_EQ(Trellis::Core::Game::CurrentState(), GameStateEnum::MainMenu);
    Trellis::Level::SetProgress(1.0f);

    EXPECT_THAT(progress, ElementsAre(0.5f, 1.0f));
    EXPECT_EQ(Trellis::Core::Game::CurrentState(), GameStateEnum::LevelComplete);
    EXPECT_EQ(LevelManager::LevelIndex, 1);
}

TEST_F(LevelManagerTest, CompletionAndFailureAreNotRepeatedInTheirOwnState) {
    auto& manager = world.AddManager(world.StagelessList("Start", 2), {});
    manager.Build();

    manager.LevelComplete();
    // The state is already LevelComplete, so the repeat is ignored and the index moves by one, not
    // two.
    manager.LevelComplete();
    EXPECT_EQ(LevelManager::LevelIndex, 1);

    // With a level-complete screen the guard lets every completion through.
    Trellis::UI::UI::SetHasLevelCompleteUI(true);
    manager.LevelComplete();
    EXPECT_EQ(LevelManager::LevelIndex, 2);

    // Failures are counted by state changes, so the second call must not announce LevelFail again.
    int failures = 0;
    Trellis::Core::Game::OnStateChanged.Subscribe(
        [&](GameStateEnum s) { failures += s == GameStateEnum::LevelFail ? 1 : 0; });
    manager.LevelFail();
    manager.LevelFail();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Trellis::Core::Game::CurrentState(), GameStateEnum::LevelFail);
}

TEST_F(LevelManagerTest, HoldingSpaceForASecondCompletesAMultiStageLevelInDebugBuilds) {
    auto& manager = world.AddManager({world.MultiStage("Staged", 1)}, {});
    manager.Build();
    // One step with the key up comes first, so that the hold is timed from a level that is already
    // running.
    world.Step();

    Platform::Keyboard::SetKey(Platform::KeyCode::Space, true);
    // At 1/60 s a frame, 59 frames are just short of a second, so nothing may have happened yet.
    for (int frame = 0; frame < 59; ++frame) {
        world.Step();
    }
    EXPECT_EQ(LevelManager::LevelIndex, 0);
    world.Step();
    world.Step();  // float sums of 1/60 may fall a hair short of 1 after 60 frames

#ifdef NDEBUG
    EXPECT_EQ(LevelManager::LevelIndex, 0);
    EXPECT_EQ(Trellis::Level::Progress(), 0.0f);
#else
    // The key is still down on the extra frame, yet the level must count as completed once.
    EXPECT_EQ(LevelManager::LevelIndex, 1);
    EXPECT_EQ(Trellis::Core::Game::CurrentState(), GameStateEnum::LevelComplete);
#endif
}

TEST_F(LevelManagerTest, PressingSpaceCompletesAStagelessLevelOnceInDebugBuilds) {
    auto& manager = world.AddManager(world.StagelessList("Start", 1), {});
    manager.Build();
    world.Step();

    Platform::Keyboard::SetKey(Platform::KeyCode::Space, true);
    world.Step();
    // The key stays down for a second frame, which must not complete the level again.
    world.Step();

#ifdef NDEBUG
    EXPECT_EQ(LevelManager::LevelIndex, 0);
#else
    EXPECT_EQ(LevelManager::LevelIndex, 1);
#endif
    // The shortcut completes the level without going through SetProgress, so progress stays at 0
    // in both kinds of build.
    EXPECT_EQ(Trellis::Level::Progress(), 0.0f);
}

TEST_F(LevelManagerTest, TheSingleLevelManagerAnnouncesTheLevelThatStandsInTheScene) {
    Platform::SceneObject& levelObject = world.engine.CreateObject("Standing");
    auto& level = levelObject.AddComponent<Trellis::StagelessLevel>();
    auto& manager =
        world.engine.CreateObject("Manager").AddComponent<Trellis::LevelManagerSingle>();
    // This manager has no templates to build from; it is given the level that already stands in
    // the scene.
    manager._currentLevel = level;
    int builds = 0;
    manager.OnLevelBuild.Subscribe([&](Trellis::Level& built) {
        EXPECT_EQ(&built, &level);
        ++builds;
    });

    manager.Build();
    manager.NextLevel();
    manager.RestartLevel();
    world.Step();

    // Build announces the level once. NextLevel and RestartLevel raise no further event, and the
    // same level is still the only one, active, after the step.
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(levelObject.ActiveSelf());
    EXPECT_EQ(world.engine.FindObjectsOfType<Trellis::Level>().size(), 1u);
}

}  // namespace
