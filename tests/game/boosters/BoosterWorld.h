#pragma once

#include <string>

#include "economy/CurrencyManager.h"
#include "game/board/Coffee.h"
#include "game/boosters/HelperController.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "game/level/LevelController.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"
#include "support/GameLevelFixture.h"

namespace Brewline::Testing {

/// The booster test level, built from tests/game/boosters/BoosterLevel.json on the shipped
/// prefabs, stepped until its first box stands at the station and has been scanned once.
///
///     row 1   Latte#      Americano#  Americano#      # locked, ? hidden too
///     row 0   Americano   Latte?      Latte           (front, next to the holder row)
///
/// Boxes: Latte, then Americano. In board order (row 0 first) the first Latte is the hidden
/// one, the first Americano the free one at the front left.
class BoosterWorld : public GameLevelFixture {
protected:
    BoosterWorld() : level(BuildLevel("tests/game/boosters/BoosterLevel.json")) {
        Run(1.0f);  // the bake, the pop-in and the first box at the station
    }

    Coffee& Cup(int row, int column) { return CupAt(level, row, column); }
    CupHolderController& Row() { return HolderRowOf(level); }
    CupHolder& Slot(int index) { return *Row().cupHolders.at(static_cast<std::size_t>(index)); }
    BoxController& Line() { return *level.Find("BoxLine")->GetComponent<BoxController>(); }
    CoffeeBox& StationBox() { return *Line().currentBox; }
    HelperController& Helper() { return *level.GetComponent<HelperController>(); }
    LevelController& Counter() { return *level.GetComponent<LevelController>(); }

    /// Taps the cup and steps until it stands in its slot.
    bool TapIntoSlot(Coffee& cup) {
        return TapOn(cup.Object()) && RunUntil([&cup] { return cup.atCoffeeSlot; }, 5.0f);
    }
    /// Frees the hidden Latte (the first Latte in board order) by sending its west neighbour,
    /// the front Americano, to the holder row, where it waits for its box.
    Coffee& FreeTheFirstLatte() {
        EXPECT_TRUE(TapIntoSlot(Cup(0, 0)));
        EXPECT_EQ(Cup(0, 1).coffeStage, CoffeeStates::CanMove);
        return Cup(0, 1);
    }

    ::Testing::DataFolder data;
    Trellis::CurrencyManager& currency =
        engine.CreateObject("CurrencyManager").AddComponent<Trellis::CurrencyManager>();
    Platform::SceneObject& level;
};

}  // namespace Brewline::Testing
