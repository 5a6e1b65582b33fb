// The cup's side of the boosters when they meet the cup's own timed steps: a rewind or the
// picker in the frames right after a tap, a pull or a rewind.
#include <gtest/gtest.h>

#include "BoosterWorld.h"
#include "game/board/RewindController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/render/Animator.h"

namespace Brewline {
namespace {

using BoosterCup = Testing::BoosterWorld;

// Landed in the box and riding with it: under the station box's model, counted once.
void ExpectServedInto(const Coffee& cup, const CoffeeBox& box) {
    // Every picker and rewind race here has to end in this one state: handled, parented under this
    // very box and with the agent off. With the agent still on, pathfinding could go on steering
    // the cup while it rides.
    EXPECT_EQ(cup.coffeStage, CoffeeStates::CoffeeHandled);
    EXPECT_TRUE(cup.GetTransform().Parent() &&
                cup.GetTransform().Parent()->Object().GetComponentInParent<CoffeeBox>() == &box)
        << "the cup rides in the box";
    EXPECT_FALSE(cup.agent->Enabled());
}

// The pull empties the slot one frame before the cup's stage leaves Moving, so in that frame the
// cup still looks like one standing in the row. A rewind landing there must not call back a cup
// the box has already counted as on its way.
TEST_F(BoosterCup, ARewindInTheFrameAfterTheBoxPullsTheCupLeavesItOnItsWayToTheBox) {
    Coffee& latte = Cup(0, 2);
    ASSERT_TRUE(TapIntoSlot(latte));
    ASSERT_TRUE(RunUntil([&] { return Slot(0).currentCoffee == nullptr; }, 1.0f))
        << "the box pulls the cup from its slot";
    ASSERT_EQ(latte.coffeStage, CoffeeStates::Moving) << "it sets off in the next frame";

    latte.ReturnToStartingPosition();
    ASSERT_TRUE(RunUntil([&] { return StationBox().receivedCoffee == 1; }, 5.0f));
    Run(0.3f);  // the jump into the box
    ExpectServedInto(latte, StationBox());
    // Arrival doesn't lower coffeeOnTheWay, so 1 means one pull in total, not one cup still
    // walking.
    EXPECT_EQ(StationBox().coffeeOnTheWay, 1);
    // The level holds six cups and one was served, which leaves 5.
    EXPECT_EQ(Counter().coffeeCounter, 5);
}

TEST_F(BoosterCup, ATapDuringARewindsReturnIsIgnoredAndTheCupComesHomeFree) {
    Coffee& americano = Cup(0, 0);
    ASSERT_TRUE(TapIntoSlot(americano));
    americano.ReturnToStartingPosition();
    // Stops inside the return, since the tap has to hit the cup while it is still moving home.
    Run(0.05f);
    TapOn(americano.Object());
    Run(0.5f);

    EXPECT_EQ(americano.coffeStage, CoffeeStates::CanMove);
    EXPECT_LT(glm::distance(americano.GetTransform().Position(), americano.startingPosition),
              1e-4f);
    // Checks the whole row, because an accepted tap could have reserved a slot other than the
    // first one.
    for (CupHolder* slot : Row().cupHolders) {
        EXPECT_EQ(slot->currentCoffee, nullptr) << "no slot stays reserved";
    }
    ASSERT_TRUE(TapIntoSlot(americano)) << "home, it answers taps again";
}

// The front Americano already waits in slot 0, so the tap sends the Latte to slot 1. The picker
// then overtakes the walk that tap began, and the longer run lets any leftover step of the walk
// show itself.
TEST_F(BoosterCup, APickerRightAfterATapKeepsTheCupInTheBox) {
    Coffee& latte = FreeTheFirstLatte();
    ASSERT_TRUE(TapOn(latte.Object()));
    Run(0.05f);
    latte.MoveWithPicker();
    Run(1.5f);

    ExpectServedInto(latte, StationBox());
    EXPECT_EQ(StationBox().receivedCoffee, 1) << "counted once";
    EXPECT_EQ(Slot(1).currentCoffee, nullptr) << "the tap's slot is free again";
}

TEST_F(BoosterCup, ACupThePickerTakesFromTheHolderRowGivesItsSlotBack) {
    Coffee& latte = FreeTheFirstLatte();
    ASSERT_TRUE(TapOn(latte.Object()));
    Run(0.2f);
    ASSERT_FALSE(latte.atCoffeeSlot) << "walking to its slot";
    latte.MoveWithPicker();
    Run(1.0f);

    ExpectServedInto(latte, StationBox());
    EXPECT_EQ(Slot(1).currentCoffee, nullptr);
    // Asks the row as well as the slot: slot 0 still holds the Americano, so slot 1 must be the
    // first empty one.
    EXPECT_EQ(Row().GetFirstEmptyCupHolder(), &Slot(1));
}

TEST_F(BoosterCup, ACupThePickerTakesStandingInItsSlotIsNotPulledAgain) {
    Coffee& latte = FreeTheFirstLatte();
    ASSERT_TRUE(TapIntoSlot(latte));
    // This is the narrow window between arrival and the box line's next check of the row. The
    // picker acts inside it, so the line must not find the cup in its slot afterwards.
    ASSERT_EQ(Slot(1).currentCoffee, &latte) << "arrived, not yet pulled";
    latte.MoveWithPicker();
    Run(2.0f);

    ExpectServedInto(latte, StationBox());
    EXPECT_EQ(StationBox().receivedCoffee, 1);
    // A second pull would make this 2, even if the cup were received only once.
    EXPECT_EQ(StationBox().coffeeOnTheWay, 1);
    EXPECT_EQ(Counter().coffeeCounter, 5);
}

// The Americano's departure records its locked east neighbour and then frees it, which lets the
// picker serve that Latte. Rewinding the Americano replays the old Locked record onto a cup
// already in the box, and the record must lose.
TEST_F(BoosterCup, APickedCupIsNeitherRewoundNorLockedAgain) {
    Coffee& americano = Cup(0, 0);
    ASSERT_TRUE(TapOn(americano.Object()));
    Run(0.2f);
    Coffee& latte = Cup(0, 1);
    ASSERT_EQ(americano.GetComponent<RewindController>()->coffee02, &latte)
        << "the east volume recorded the locked Latte";
    latte.MoveWithPicker();
    Run(0.5f);
    ExpectServedInto(latte, StationBox());

    americano.ReturnToStartingPosition();  // records the Latte as Locked: it is in the box now
    // The served cup's own rewind must have no effect either.
    latte.ReturnToStartingPosition();
    Run(0.5f);
    ExpectServedInto(latte, StationBox());
    EXPECT_EQ(StationBox().receivedCoffee, 1);
}

TEST_F(BoosterCup, ThePickerDuringARewindsReturnKeepsTheCupInTheBox) {
    Coffee& latte = FreeTheFirstLatte();
    ASSERT_TRUE(TapIntoSlot(latte));
    latte.ReturnToStartingPosition();
    // Long enough for the return to begin, yet short enough that the picker interrupts it.
    Run(0.05f);
    latte.MoveWithPicker();
    Run(0.5f);

    ExpectServedInto(latte, StationBox());
    EXPECT_EQ(StationBox().receivedCoffee, 1);
}

}  // namespace
}  // namespace Brewline
