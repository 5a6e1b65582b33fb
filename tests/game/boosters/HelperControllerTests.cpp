/*
 * Plays the three boosters through HelperController on a six-cup level and checks what each does
 * to the cups, the holder row and the player's balance. A tap makes a cup the last one, and a
 * rewind acts on that cup alone, relocking the neighbours its departure recorded as locked. The
 * picker works only while a box stands with room, is free once and then charged, and walks the
 * cells in board order. The used-up free pick lives in Prefs and the balance in CurrencyManager,
 * so tests that depend on either set it before they pick.
 */
#include <gtest/gtest.h>

#include "BoosterWorld.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"

namespace Brewline {
namespace {

using Platform::Prefs;
using Trellis::CurrencyManager;

class Boosters : public Testing::BoosterWorld {
protected:
    // The caller passes the price to ActivatePicker. From a balance of 100, one charged pick
    // leaves 70 and two leave 40.
    static constexpr int kPickerPrice = 30;

    [[nodiscard]] static int FreePickerLeft() {
        // The key stores use, not stock: 0 means the free pick is still there, so the value is
        // turned round here.
        return Prefs::GetInt(HelperController::kFreePickerKey) == 0 ? 1 : 0;
    }
    // The level after every cup was lifted by the picker, box by box.
    void ServeEveryCupWithThePicker() {
        // Two boxes of three take all six cups. Each box must stand and have checked the row
        // before its three picks, because a pick made while a box moves up does nothing and would
        // leave the counter above 0.
        for (int box = 0; box < 2; ++box) {
            ASSERT_TRUE(RunUntil(
                [&] { return Line().coffeeSlotsChecked && Line().pickerCanBeUsed; }, 5.0f));
            for (int cup = 0; cup < 3; ++cup) {
                Helper().ActivatePicker(kPickerPrice);
            }
        }
        ASSERT_EQ(Counter().coffeeCounter, 0);
    }
};

// The tapped Latte sits at row 0, column 1. Its departure records the cup behind it as Locked and
// the one to its right as free, and the rewind has to restore exactly that difference.
TEST_F(Boosters, RewindRightAfterATapReturnsTheCupAndRelocksExactlyTheNeighboursRecordedLocked) {
    Coffee& latte = FreeTheFirstLatte();  // its departure also freed the Latte behind it
    ASSERT_TRUE(TapOn(latte.Object()));
    Run(0.2f);
    ASSERT_EQ(Cup(1, 1).coffeStage, CoffeeStates::CanMove) << "freed by the Latte's departure";
    ASSERT_EQ(Helper().lastCoffee, &latte);

    Helper().ActivateRewind();
    EXPECT_EQ(Cup(1, 1).coffeStage, CoffeeStates::Locked) << "recorded Locked: locked again";
    EXPECT_EQ(Cup(0, 2).coffeStage, CoffeeStates::CanMove) << "recorded free: left alone";
    EXPECT_EQ(Cup(1, 0).coffeStage, CoffeeStates::CanMove) << "not this cup's neighbour";
    // The level starts with one rewind, and this one used it.
    EXPECT_EQ(Helper().rewindCounter, 0);
    Run(0.3f);
    EXPECT_EQ(latte.coffeStage, CoffeeStates::CanMove);
    EXPECT_EQ(latte.Object().Parent(), latte.startingCoffeeSlot);
    EXPECT_EQ(Slot(1).currentCoffee, nullptr);
    EXPECT_EQ(Helper().lastCoffee, nullptr);

    Helper().ActivateRewind();  // no tap since: nothing to undo
    // The cup is already Locked from the rewind above, so this repeats a relock on it directly.
    Cup(1, 1).ResetStatementOnRewind(CoffeeStates::Locked);
    EXPECT_EQ(Helper().rewindCounter, 0);
    ASSERT_TRUE(TapIntoSlot(latte)) << "the cup plays on";
}

// The front-right Latte leaves twice. At its first departure it records the locked Americano
// behind it; by its second that Americano has left for the holder row, so its cell is empty.
TEST_F(Boosters, ARewindRelocksOnlyWhatTheLastDepartureRecorded) {
    Coffee& latte = Cup(0, 2);
    Coffee& americano = Cup(1, 2);
    ASSERT_TRUE(TapOn(latte.Object()));
    Run(0.2f);
    Helper().ActivateRewind();
    Run(0.3f);
    ASSERT_EQ(americano.coffeStage, CoffeeStates::Locked) << "recorded Locked: locked again";
    americano.CanMove();  // as a neighbour's detector frees it
    ASSERT_TRUE(TapIntoSlot(americano)) << "waits in the row: the station asks for Latte";

    // This tap makes the Latte the last cup again, after the Americano's own tap had taken that
    // place.
    ASSERT_TRUE(TapOn(latte.Object()));
    Run(0.2f);
    Helper().ActivateRewind();
    Run(0.3f);
    // A cup standing in a slot keeps the stage Moving. A stale record from the first departure
    // would have turned it to Locked here, in the middle of the row.
    EXPECT_EQ(americano.coffeStage, CoffeeStates::Moving) << "left alone in its slot";
    EXPECT_TRUE(americano.atCoffeeSlot);
    EXPECT_EQ(latte.coffeStage, CoffeeStates::CanMove);
}

TEST_F(Boosters, RewindOfACupThatWentToTheBoxDoesNothing) {
    Coffee& latte = Cup(0, 2);
    ASSERT_TRUE(TapIntoSlot(latte));
    // Waits for the stage rather than the emptied slot, so the cup has truly set off when the
    // rewind comes.
    ASSERT_TRUE(RunUntil([&] { return latte.coffeStage == CoffeeStates::MovingToCustomer; }, 1.0f));
    Helper().ActivateRewind();
    EXPECT_EQ(latte.coffeStage, CoffeeStates::MovingToCustomer) << "walking to the box";
    // A rewind that does nothing isn't used up: the counter stays at 1.
    EXPECT_EQ(Helper().rewindCounter, 1);

    ASSERT_TRUE(RunUntil([&] { return latte.coffeStage == CoffeeStates::CoffeeHandled; }, 5.0f));
    EXPECT_EQ(Helper().lastCoffee, nullptr) << "served by walking in";
    Helper().ActivateRewind();
    EXPECT_EQ(latte.coffeStage, CoffeeStates::CoffeeHandled);
}

TEST_F(Boosters, TheBonusRowOpensItsSlotsOncePerLevel) {
    CupHolder& bonus = Slot(5);
    ASSERT_TRUE(bonus.isLocked);
    Helper().ActivateBonusRow();
    EXPECT_TRUE(Helper().isBonusRowActive);
    EXPECT_FALSE(bonus.isLocked);
    EXPECT_FALSE(Slot(6).isLocked);
    // Lets the drop finish, so that the position read next is the resting one.
    Run(1.0f);
    const glm::vec3 landed = bonus._baseSprite->GetTransform().LocalPosition();

    Helper().ActivateBonusRow();
    // One frame is enough: a restarted drop would already have moved the sprite, which is why the
    // positions are compared exactly.
    engine.Step(kDt);
    EXPECT_EQ(bonus._baseSprite->GetTransform().LocalPosition(), landed) << "no second drop";
}

TEST_F(Boosters, ThePickerIsFreeOnceThenChargedAndTakesTheFirstCupOfTheKindInBoardOrder) {
    CurrencyManager::SetBalance(100);
    Coffee& hidden = Cup(0, 1);
    Coffee& next = Cup(0, 2);
    ASSERT_TRUE(hidden.isHidden);
    Helper().ActivatePicker(kPickerPrice);
    EXPECT_EQ(CurrencyManager::Balance(), 100) << "the first use is free";
    EXPECT_EQ(FreePickerLeft(), 0);
    EXPECT_FALSE(hidden.isHidden) << "a hidden, locked cup is taken, revealed";
    // No frame is stepped after the pick, so the cup counts as handled within the call itself.
    EXPECT_EQ(hidden.coffeStage, CoffeeStates::CoffeeHandled);
    EXPECT_EQ(StationBox().receivedCoffee, 1);

    Helper().ActivatePicker(kPickerPrice);
    EXPECT_EQ(CurrencyManager::Balance(), 70);
    EXPECT_EQ(next.coffeStage, CoffeeStates::CoffeeHandled) << "the next Latte in board order";
}

TEST_F(Boosters, APickerThatFindsNoCupToMoveIsChargedAllTheSame) {
    CurrencyManager::SetBalance(100);
    // Marks the free pick as used, so both picks below are charged: 100 - 30 - 30 = 40.
    Prefs::SetInt(HelperController::kFreePickerKey, 1);
    Coffee& latte = Cup(0, 2);
    ASSERT_TRUE(TapIntoSlot(latte));
    ASSERT_TRUE(RunUntil([&] { return latte.pickerUsed; }, 1.0f)) << "pulled towards the box";
    Helper().ActivatePicker(kPickerPrice);  // the hidden Latte, first in board order
    Helper().ActivatePicker(kPickerPrice);  // the first Latte cell now holds the pulled cup
    EXPECT_EQ(CurrencyManager::Balance(), 40);
    // One on the way from the pull and one from the first pick; the second pick adds none.
    EXPECT_EQ(StationBox().coffeeOnTheWay, 2) << "the second moved nothing";
    EXPECT_EQ(Cup(1, 0).coffeStage, CoffeeStates::Locked)
        << "the search stops at the first cell of the kind";
}

TEST_F(Boosters, ThePickerWhileNoBoxCanTakeACupDoesNothingAndChargesNothing) {
    CurrencyManager::SetBalance(100);
    for (int cup = 0; cup < 3; ++cup) {
        Helper().ActivatePicker(kPickerPrice);
    }
    ASSERT_EQ(StationBox().receivedCoffee, 3);
    // Three picks fill the box, the first of them free: 100 - 0 - 30 - 30 = 40.
    ASSERT_EQ(CurrencyManager::Balance(), 40);
    Helper().ActivatePicker(kPickerPrice);
    EXPECT_EQ(CurrencyManager::Balance(), 40) << "the box is full";

    // The type changes as soon as the next box is called, before it reaches the station, so the
    // following pick meets a box that still moves.
    ASSERT_TRUE(RunUntil([&] { return StationBox().coffeeType == CoffeeType::Americano; }, 2.0f));
    Helper().ActivatePicker(kPickerPrice);
    EXPECT_EQ(CurrencyManager::Balance(), 40) << "the next box is moving up";
    EXPECT_EQ(Cup(0, 0).coffeStage, CoffeeStates::CanMove);
}

TEST_F(Boosters, AfterTheLastCupIsServedNoBoosterActs) {
    // Six picks cost at most 180, so a lack of money can't be why the later boosters do nothing.
    CurrencyManager::SetBalance(1000);
    ServeEveryCupWithThePicker();
    const double balance = CurrencyManager::Balance();
    Helper().ActivatePicker(kPickerPrice);
    Helper().ActivateBonusRow();
    EXPECT_EQ(CurrencyManager::Balance(), balance);
    EXPECT_TRUE(Slot(5).isLocked);
    EXPECT_FALSE(Helper().isBonusRowActive);
}

// Uses a bare engine without the level fixture, so none of the pieces is set. The first step must
// name them all in a single message; the capture has to exist before that step.
TEST(HelperControllerSetUp, SaysWhichDesignerSetPiecesAreMissing) {
    Platform::Engine engine;
    engine.CreateObject("Level 3").AddComponent<HelperController>();
    Platform::LogCapture log;
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(log.Count("HelperController 'Level 3' lacks levelController (on the same object), "
                        "cupHolderController, boxController, coffeeSlots"),
              1)
        << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace Brewline
