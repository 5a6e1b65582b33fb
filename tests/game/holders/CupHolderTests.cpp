#include <gtest/gtest.h>

#include "core/Game.h"
#include "game/board/Coffee.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "levels/LevelManager.h"
#include "platform/render/WorldText.h"
#include "platform/scene/SceneObject.h"
#include "support/GameLevelFixture.h"

namespace Brewline {
namespace {

using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

// The fixture's row: five slots, then the two of the bonus row.
class HolderTest : public Testing::GameLevelFixture {
protected:
    HolderTest() : level(BuildLevel("tests/game/board/BoardLevel.json")) {}

    CupHolderController& Row() {
        return *level.Find("HolderRow")->GetComponent<CupHolderController>();
    }
    CupHolder& Slot(int index) { return *Row().cupHolders.at(static_cast<std::size_t>(index)); }
    Coffee& AnyCup() { return *level.Find("Board/Cell 3 0/Cup")->GetComponent<Coffee>(); }

    // Every unlocked slot holds an arrived cup, and the last arrival runs the check.
    void FillRow() {
        for (int i = 0; i < 5; ++i) {
            Slot(i).currentCoffee = &AnyCup();
            Slot(i).coffeeIsHere = true;
        }
        Row().CheckCupHolderSlots();
    }

    Platform::SceneObject& level;
};

TEST_F(HolderTest, FullRowFailsTheLevelAfterOneAndAHalfSeconds) {
    Run(0.5f);
    FillRow();
    EXPECT_TRUE(Row().isFull);
    EXPECT_FLOAT_EQ(Row().failTimer, CupHolderController::kFailSeconds);
    Run(1.4f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    Run(0.2f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::LevelFail);
    EXPECT_TRUE(Row().levelFailed);
}

TEST_F(HolderTest, CupLeavingDuringTheCountdownStopsIt) {
    Run(0.5f);
    FillRow();
    Run(1.0f);
    Slot(2).currentCoffee = nullptr;
    Slot(2).coffeeIsHere = false;
    Row().CheckCupHolderSlots();
    EXPECT_FALSE(Row().isFull);
    EXPECT_FLOAT_EQ(Row().failTimer, 0.0f);
    Run(2.0f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
}

TEST_F(HolderTest, BoxMovingUpPausesTheCountdownAndCompletionStopsIt) {
    Run(0.5f);
    FillRow();
    Run(1.0f);
    Row().newBoxOnTheWay = true;
    Run(3.0f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game) << "paused while a box moves up";
    Row().newBoxOnTheWay = false;
    Run(0.4f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game) << "the remaining 0.5 s still runs";
    Row().levelCompleted = true;
    Run(3.0f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game) << "no failure after completion";
}

TEST_F(HolderTest, SlotsReservedByWalkingCupsDoNotFillTheRow) {
    Run(0.5f);
    for (int i = 0; i < 5; ++i) {
        Slot(i).currentCoffee = &AnyCup();
    }
    Row().CheckCupHolderSlots();
    EXPECT_FALSE(Row().isFull);
    EXPECT_EQ(Row().GetFirstEmptyCupHolder(), nullptr);
}

TEST_F(HolderTest, UnlockLevelIsComparedWithTheZeroBasedLevelIndex) {
    struct Case {
        int levelIndex;
        bool locked;
    };
    for (const Case c : {Case{4, true}, Case{5, false}}) {
        Trellis::LevelManager::LevelIndex = c.levelIndex;
        Platform::SceneObject& copy = BuildLevel("tests/game/board/BoardLevel.json");
        CupHolder& slot = *copy.Find("HolderRow/Slot 0")->GetComponent<CupHolder>();
        slot.isLocked = true;
        slot._unlockLevel = 5;
        Run(0.1f);
        EXPECT_EQ(slot.isLocked, c.locked) << "LevelIndex " << c.levelIndex;
        EXPECT_EQ(slot._lockSprite->ActiveSelf(), c.locked);
        EXPECT_EQ(slot._unlockLevelText->Text(), "LVL 5");
        engine.DestroyImmediate(copy);
    }
}

TEST_F(HolderTest, BonusSlotsStayLockedWithoutALockUntilTheRowOpens) {
    Trellis::LevelManager::LevelIndex = 50;
    Run(0.5f);
    EXPECT_EQ(Row().activeCupHolderCounter, 5);
    for (int i = 5; i < 7; ++i) {
        EXPECT_TRUE(Slot(i).isLocked);
        EXPECT_FALSE(Slot(i)._lockSprite->ActiveSelf());
    }
    for (int i = 0; i < 5; ++i) {
        Slot(i).currentCoffee = &AnyCup();
    }
    EXPECT_EQ(Row().GetFirstEmptyCupHolder(), nullptr);

    for (CupHolder* slot : Row().cupHolders) {
        slot->UnlockBonusRow();
    }
    EXPECT_EQ(Row().GetFirstEmptyCupHolder(), &Slot(5)) << "open before its picture arrives";
    EXPECT_TRUE(Slot(5)._baseSprite->ActiveSelf());
    EXPECT_FLOAT_EQ(Slot(6)._baseSprite->GetTransform().LocalPosition().y, 1000.0f);
    Run(0.6f);
    EXPECT_NEAR(Slot(6)._baseSprite->GetTransform().LocalPosition().y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace Brewline
