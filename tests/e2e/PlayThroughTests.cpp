// The whole game headless, as a player plays it: the shipped game scene over the shipped
// content, taps on the screens' buttons and on the cups. The first starting level is swapped
// for a playable one of the shipped format (the shipped levels are placeholders still).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "game/board/Coffee.h"
#include "game/holders/CupHolderController.h"
#include "game/level/LevelController.h"
#include "levels/LevelManagerMulti.h"
#include "platform/input/TapRouter.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIText.h"
#include "save/Save.h"
#include "support/GameScene.h"
#include "support/SourceFile.h"

namespace {

using Brewline::Coffee;
using Brewline::CoffeeStates;
using Trellis::CurrencyManager;
using Trellis::LevelManager;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

class PlayThrough : public Testing::GameScene {
protected:
    // Starts the game with `file` as the first level and taps to play, past the navigation
    // bake (0.25 s) and the first box's arrival (0.75 s).
    void PlayFirst(const std::string& file) {
        LoadGameScene();
        manager = &dynamic_cast<Trellis::LevelManagerMulti&>(LevelManager::Instance());
        ASSERT_EQ(Game::CurrentState(), GameStateEnum::MainMenu);
        manager->_startingLevels.at(0) =
            library.ParseText(::Testing::ReadSourceFile(file), "levels/Played.json");
        Game::Restart();  // builds the first starting level again: now the playable one
        engine.Step(kFrame);
        ASSERT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
        TapOn("UI/MainMenuUI/TapToPlay");
        ASSERT_EQ(Game::CurrentState(), GameStateEnum::Game);
        ASSERT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
        Run(1.0f);
        ASSERT_EQ(CurrentLevel().Name(), "Level");
    }

    [[nodiscard]] Platform::SceneObject& CurrentLevel() const {
        return manager->_currentLevel->Object();
    }
    [[nodiscard]] Coffee& CupAt(int row, int column) const {
        return *CurrentLevel()
                    .Find("Board/Cell " + std::to_string(row) + " " + std::to_string(column) +
                          "/Cup")
                    ->GetComponent<Coffee>();
    }

    // As a player would: waits for the cup to be free and a holder slot to be open, then taps
    // where the finger would land.
    void Tap(Coffee& cup) {
        const auto& holders =
            *CurrentLevel().Find("HolderRow")->GetComponent<Brewline::CupHolderController>();
        ASSERT_TRUE(RunUntil(
            [&] {
                return cup.coffeStage == CoffeeStates::CanMove &&
                       holders.GetFirstEmptyCupHolder() != nullptr;
            },
            5.0f))
            << cup.Object().Path() << " never became free";
        const glm::vec3 top = cup.GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f);
        ASSERT_NE(engine.GetSystem<Platform::TapRouter>().TapAt(top), nullptr);
        ASSERT_EQ(cup.coffeStage, CoffeeStates::Moving) << cup.Object().Path();
    }

    Trellis::LevelManagerMulti* manager = nullptr;
};

TEST_F(PlayThrough, ServingEveryCupPaysTheShownRewardAndContinueBuildsTheNextLevel) {
    PlayFirst("tests/game/level/CompletableLevel.json");
    auto& counter = *CurrentLevel().GetComponent<Brewline::LevelController>();
    for (const auto& [row, column] :
         std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {0, 1}, {1, 1}, {1, 0}, {1, 2}}) {
        Tap(CupAt(row, column));
    }
    ASSERT_TRUE(RunUntil([&] { return counter.coffeeCounter == 0; }, 15.0f));
    ASSERT_TRUE(RunUntil([] { return Game::CurrentState() == GameStateEnum::LevelComplete; },
                         Brewline::LevelController::kCompleteDelay + 0.1f));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(LevelManager::LevelIndex, 1);
    EXPECT_TRUE(Trellis::Save::Exists()) << "the level-end save landed";

    const std::string reward =
        Find("UI/LevelCompleteUI/Reward").GetComponent<Platform::UIText>()->Text();
    const int shown = std::stoi(reward.substr(1));
    EXPECT_GE(shown, 10);
    EXPECT_LE(shown, 14);
    TapOn("UI/LevelCompleteUI/Continue");
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::LevelComplete) << "not before 1 s";
    Run(1.5f);
    EXPECT_EQ(CurrencyManager::Balance(), shown);

    TapOn("UI/LevelCompleteUI/Continue");
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
    engine.Step(kFrame);
    EXPECT_EQ(CurrentLevel().Name(), "Start 2");
    EXPECT_EQ(manager->Object().ChildCount(), 1U) << "the finished level is gone";
}

TEST_F(PlayThrough, AFilledRowShowsTheFailScreenAndRestartRebuildsTheLevel) {
    PlayFirst("tests/game/level/FailingLevel.json");
    const Platform::SceneObject* failed = &CurrentLevel();
    for (int column = 0; column < 5; ++column) {
        Tap(CupAt(0, column));
    }
    ASSERT_TRUE(RunUntil([] { return Game::CurrentState() == GameStateEnum::LevelFail; }, 8.0f));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true}));

    Run(1.3f);
    TapOn("UI/LevelFailUI/Restart");
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::MainMenu) << "the scene has a main menu";
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    engine.Step(kFrame);
    EXPECT_EQ(manager->Object().ChildCount(), 1U) << "the failed level is gone";
    EXPECT_NE(&CurrentLevel(), failed);
    EXPECT_EQ(CurrentLevel().GetComponent<Brewline::LevelController>()->coffeeCounter, 8)
        << "every cup back on the board";
    EXPECT_EQ(LevelManager::LevelIndex, 0);
}

}  // namespace
