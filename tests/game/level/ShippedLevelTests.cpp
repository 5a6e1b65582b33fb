// The shipped level templates as the game scene lists them: each one wired and fair (its boxes
// ask for exactly the cups on its board), the starting ones growing and bringing their features
// in at the levels the player meets them.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "game/boosters/HelperController.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "game/level/LevelController.h"
#include "game/tutorial/TutorialController.h"
#include "levels/LevelManager.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"
#include "support/GameLevelFixture.h"

namespace Brewline {
namespace {

struct ShippedLevel {
    std::string file;
    /// The LevelIndex at which the player first meets it.
    int index = 0;
    bool starting = true;
    /// Bombs on its board.
    int bombs = 0;
};

void PrintTo(const ShippedLevel& level, std::ostream* out) {
    *out << level.file;
}

struct Board {
    int cups = 0;
    int locked = 0;
    int hidden = 0;
    int freeSlots = 0;
    int bombs = 0;
    int freeBombs = 0;
    bool tutorial = false;
};

class ShippedLevels : public Testing::GameLevelFixture,
                      public ::testing::WithParamInterface<ShippedLevel> {
protected:
    Board Read(const ShippedLevel& shipped) {
        Trellis::LevelManager::LevelIndex = shipped.index;
        level = &BuildLevel("content/levels/" + shipped.file);
        Run(0.1f);
        Board board;
        for (const Coffee* cup : level->GetComponentsInChildren<Coffee>()) {
            ++board.cups;
            board.locked += cup->coffeStage == CoffeeStates::Locked ? 1 : 0;
            board.hidden += cup->isHidden ? 1 : 0;
        }
        for (const Bomb* bomb : level->GetComponentsInChildren<Bomb>()) {
            ++board.bombs;
            board.freeBombs += bomb->CanBeDisarmed() ? 1 : 0;
        }
        board.tutorial = !level->GetComponentsInChildren<TutorialController>().empty();
        const auto& row = *level->GetComponentsInChildren<CupHolderController>().front();
        for (const CupHolder* slot : row.cupHolders) {
            board.freeSlots += slot->isLocked ? 0 : 1;
        }
        return board;
    }

    ::Testing::DataFolder data;
    Platform::SceneObject* level = nullptr;
};

TEST_P(ShippedLevels, BoxesAskForExactlyTheCupsOnTheBoard) {
    const Board board = Read(GetParam());
    EXPECT_EQ(level->GetComponent<LevelController>()->coffeeCounter, board.cups);
    std::map<CoffeeType, int> balance;
    for (const Coffee* cup : level->GetComponentsInChildren<Coffee>()) {
        ++balance[cup->coffeeType];
    }
    const auto& line = *level->GetComponentsInChildren<BoxController>().front();
    EXPECT_GE(line.lines.size(), line.coffeeBoxes.size()) << "a queue place for every box";
    for (const CoffeeBox* box : line.coffeeBoxes) {
        balance[box->coffeeType] -= BoxController::kCupsPerBox;
    }
    for (const auto& [kind, surplus] : balance) {
        EXPECT_EQ(surplus, 0) << CoffeeTypeName(kind);
    }
}

TEST_P(ShippedLevels, TheBoostersKnowTheBoardTheHolderRowAndTheBoxLine) {
    (void)Read(GetParam());
    const auto& boosters = *level->GetComponent<HelperController>();
    EXPECT_EQ(boosters.coffeeSlots, level->FindChild("Board"));
    EXPECT_EQ(boosters.cupHolderController,
              level->GetComponentsInChildren<CupHolderController>().front());
    EXPECT_EQ(boosters.boxController, level->GetComponentsInChildren<BoxController>().front());
    EXPECT_EQ(boosters.levelController, level->GetComponent<LevelController>());
    EXPECT_EQ(boosters.rewindCounter, 0) << "nothing to undo before the first tap";
}

// The tutorial in the first level, where only the pointed cup can move at the start; locked
// cups from the second level, a hidden cup from the fourth, the fifth holder slot open and bombs
// from the fifth (LevelIndex 4) on; where bombs come, one is free from the start and the others
// are freed by their neighbours.
TEST_P(ShippedLevels, FeaturesArriveWithTheLevelsThePlayerMeets) {
    const ShippedLevel& shipped = GetParam();
    const Board board = Read(shipped);
    EXPECT_EQ(board.bombs, shipped.bombs);
    EXPECT_EQ(board.tutorial, shipped.starting && shipped.index == 0);
    if (shipped.starting && board.bombs > 0) {
        EXPECT_EQ(board.freeBombs, 1);
    }
    if (!shipped.starting) {
        EXPECT_GT(board.locked, 0);
        EXPECT_GT(board.hidden, 0);
        EXPECT_EQ(board.freeSlots, 5);
        return;
    }
    if (shipped.index == 0) {
        EXPECT_EQ(board.locked, board.cups - 1) << "only the pointed cup can move";
    }
    EXPECT_GT(board.locked, 0);
    EXPECT_EQ(board.hidden > 0, shipped.index >= 3);
    EXPECT_EQ(board.freeSlots, shipped.index >= 4 ? 5 : 4);
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLevels,
                         ::testing::Values(ShippedLevel{"Start 1.json", 0},
                                           ShippedLevel{"Start 2.json", 1},
                                           ShippedLevel{"Start 3.json", 2},
                                           ShippedLevel{"Start 4.json", 3},
                                           ShippedLevel{"Start 5.json", 4, true, 2},
                                           ShippedLevel{"Start 6.json", 5, true, 2},
                                           ShippedLevel{"Loop 1.json", 6, false},
                                           ShippedLevel{"Loop 2.json", 7, false, 2},
                                           ShippedLevel{"Loop 3.json", 8, false},
                                           ShippedLevel{"Hard 1.json", 0, false}));

class StartingLevels : public ShippedLevels {};

// The tutorial holds no more cups than the second level; from there each level holds more.
TEST_F(StartingLevels, GrowLevelByLevel) {
    int previous = 0;
    for (int index = 0; index < 6; ++index) {
        const ShippedLevel shipped{"Start " + std::to_string(index + 1) + ".json", index};
        const int cups = Read(shipped).cups;
        if (index == 1) {
            EXPECT_GE(cups, previous) << shipped.file;
        } else {
            EXPECT_GT(cups, previous) << shipped.file;
        }
        previous = cups;
        engine.Destroy(*level);
        engine.Step(kDt);
    }
}

}  // namespace
}  // namespace Brewline
