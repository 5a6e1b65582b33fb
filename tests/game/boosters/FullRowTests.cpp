// The boosters that give the holder row room (the bonus row, a rewind of a cup standing in it)
// when the row is full and its fail countdown runs.
#include <gtest/gtest.h>

#include <string>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "game/board/Coffee.h"
#include "game/boosters/HelperController.h"
#include "game/holders/CupHolderController.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"
#include "support/GameLevelFixture.h"

namespace Brewline {
namespace {

using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

// Five cups no box asks for fill the five open slots of the row.
class FullRow : public Testing::GameLevelFixture {
protected:
    FullRow() : level(BuildLevel("tests/game/level/FailingLevel.json")) {
        Run(1.0f);
        for (int column = 0; column < 5; ++column) {
            EXPECT_TRUE(TapOn(CupAt(level, 0, column).Object()));
            Run(0.3f);
        }
        EXPECT_TRUE(RunUntil([this] { return Row().isFull; }, 5.0f));
    }
    CupHolderController& Row() { return HolderRowOf(level); }
    HelperController& Boosters() { return *level.GetComponent<HelperController>(); }

    ::Testing::DataFolder data;
    Trellis::CurrencyManager& currency =
        engine.CreateObject("CurrencyManager").AddComponent<Trellis::CurrencyManager>();
    Platform::SceneObject& level;
};

TEST_F(FullRow, OpeningTheBonusRowStopsTheFailCountdown) {
    Boosters().ActivateBonusRow();
    EXPECT_FALSE(Row().isFull);
    Run(2.0f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game) << "the row has room again";
}

TEST_F(FullRow, RewindingACupOutOfTheRowStopsTheFailCountdown) {
    Boosters().ActivateRewind();
    EXPECT_FALSE(Row().isFull);
    Run(2.0f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    ASSERT_NE(Row().GetFirstEmptyCupHolder(), nullptr);
}

TEST_F(FullRow, WithoutABoosterTheLevelFails) {
    Run(2.0f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::LevelFail);
}

}  // namespace
}  // namespace Brewline
