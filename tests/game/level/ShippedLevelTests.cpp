// The shipped level templates as the game scene lists them: each one wired and fair (its boxes
// ask for exactly the cups on its board), the starting ones growing and bringing their features
// and kinds in at the levels the player meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "game/boosters/HelperController.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "game/level/LevelController.h"
#include "game/meta/UnlockNewCoffee.h"
#include "game/tutorial/TutorialController.h"
#include "levels/LevelManager.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"
#include "support/GameLevelFixture.h"
#include "support/SourceFile.h"

namespace Brewline {
namespace {

enum class Kind { Starting, Loop, Challenge };

struct ShippedLevel {
    std::string file;
    /// The LevelIndex at which the player first meets it (0 for a challenge level).
    int index = 0;
    Kind kind = Kind::Starting;
};

void PrintTo(const ShippedLevel& level, std::ostream* out) {
    *out << level.file;
}

const nlohmann::json* FindField(const nlohmann::json& node, const std::string& name) {
    if (node.is_object() && node.contains(name)) {
        return &node[name];
    }
    if (node.is_structured()) {
        for (const auto& child : node) {
            if (const nlohmann::json* found = FindField(child, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

/// The level templates in the order the game scene's level manager lists them.
std::vector<ShippedLevel> LevelsOfTheGameScene() {
    const auto scene = nlohmann::json::parse(::Testing::ReadSourceFile("content/scenes/Game.json"));
    std::vector<ShippedLevel> levels;
    const auto add = [&](const char* list, Kind kind, int firstIndex) {
        const nlohmann::json* files = FindField(scene, list);
        if (files == nullptr) {
            throw std::runtime_error(std::string("the game scene has no ") + list);
        }
        int index = firstIndex;
        for (const auto& file : *files) {
            levels.push_back(
                {file.get<std::string>(), kind == Kind::Challenge ? 0 : index++, kind});
        }
        return index;
    };
    const int loopsStart = add("_startingLevels", Kind::Starting, 0);
    add("_loopLevels", Kind::Loop, loopsStart);
    add("_hardLevels", Kind::Challenge, 0);
    return levels;
}

std::vector<ShippedLevel> OfKind(Kind kind) {
    std::vector<ShippedLevel> levels = LevelsOfTheGameScene();
    std::erase_if(levels, [&](const ShippedLevel& level) { return level.kind != kind; });
    return levels;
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
        level = &BuildLevel("content/" + shipped.file);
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
// cups from the second level, a hidden cup from the fourth, the fifth holder slot open from the
// fifth (LevelIndex 4) on and bombs from the eighth; where a starting level has bombs, one is
// free from the start and the others are freed by their neighbours.
TEST_P(ShippedLevels, FeaturesArriveWithTheLevelsThePlayerMeets) {
    constexpr int kFirstBombIndex = 7;
    const ShippedLevel& shipped = GetParam();
    const Board board = Read(shipped);
    EXPECT_EQ(board.tutorial, shipped.kind == Kind::Starting && shipped.index == 0);
    EXPECT_GT(board.locked, 0);
    if (shipped.kind != Kind::Starting) {
        EXPECT_GT(board.hidden, 0);
        EXPECT_EQ(board.freeSlots, 5);
        return;
    }
    if (shipped.index < kFirstBombIndex) {
        EXPECT_EQ(board.bombs, 0);
    } else if (board.bombs > 0) {
        EXPECT_EQ(board.freeBombs, 1);
    }
    if (shipped.index == 0) {
        EXPECT_EQ(board.locked, board.cups - 1) << "only the pointed cup can move";
    }
    EXPECT_EQ(board.hidden > 0, shipped.index >= 3);
    EXPECT_EQ(board.freeSlots, shipped.index >= 4 ? 5 : 4);
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLevels, ::testing::ValuesIn(LevelsOfTheGameScene()));

class StartingLevels : public ShippedLevels {
protected:
    std::set<CoffeeType> KindsOnTheBoard() const {
        std::set<CoffeeType> kinds;
        for (const Coffee* cup : level->GetComponentsInChildren<Coffee>()) {
            kinds.insert(cup->coffeeType);
        }
        return kinds;
    }

    void Unload() {
        engine.Destroy(*level);
        engine.Step(kDt);
    }
};

// The tutorial holds no more cups than the second level; from there each of the first levels
// holds more, and the set ends on a level larger than any of the first ten.
TEST_F(StartingLevels, GrowFromTheFirstLevelsToTheLast) {
    constexpr std::size_t kGrowing = 6;
    constexpr std::size_t kFirstTen = 10;
    const std::vector<ShippedLevel> starting = OfKind(Kind::Starting);
    ASSERT_GT(starting.size(), kFirstTen);
    std::vector<int> cups;
    for (const ShippedLevel& shipped : starting) {
        cups.push_back(Read(shipped).cups);
        Unload();
    }
    for (std::size_t index = 1; index < kGrowing; ++index) {
        if (index == 1) {
            EXPECT_GE(cups[index], cups[index - 1]) << starting[index].file;
        } else {
            EXPECT_GT(cups[index], cups[index - 1]) << starting[index].file;
        }
    }
    EXPECT_GT(cups.back(), *std::max_element(cups.begin(), cups.begin() + kFirstTen));
}

// The first level's kinds are the starting ones. A level that brings kinds the player has not
// met brings one, and carries the marker that announces it, numbered in the order the kinds
// come; no other level carries a marker, so a restart or a later level announces nothing.
TEST_F(StartingLevels, EachNewKindComesWithItsAnnouncement) {
    const std::vector<ShippedLevel> starting = OfKind(Kind::Starting);
    std::set<CoffeeType> met;
    int announced = 0;
    for (const ShippedLevel& shipped : starting) {
        (void)Read(shipped);
        const std::set<CoffeeType> kinds = KindsOnTheBoard();
        std::vector<CoffeeType> fresh;
        std::ranges::set_difference(kinds, met, std::back_inserter(fresh));
        const auto markers = level->GetComponentsInChildren<UnlockNewCoffee>();
        if (shipped.index == 0 || fresh.empty()) {
            EXPECT_TRUE(markers.empty()) << shipped.file;
        } else {
            ASSERT_EQ(fresh.size(), 1u) << shipped.file << " brings more than one kind";
            ASSERT_EQ(markers.size(), 1u) << shipped.file;
            EXPECT_EQ(markers.front()->_coffeeIndex, announced++) << shipped.file;
            EXPECT_NE(markers.front()->_coffeeSprite, nullptr) << shipped.file;
        }
        met.insert(kinds.begin(), kinds.end());
        Unload();
    }
    EXPECT_EQ(met.size(), kCoffeeTypeCount) << "every kind is met in the starting levels";
}

}  // namespace
}  // namespace Brewline
