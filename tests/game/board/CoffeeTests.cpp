/*
 * Plays a board of twelve cups through taps and simulated time, checking each cup's stage, its
 * slot in the holder row and what the player sees or feels. A tap on a free cup reserves a slot at
 * once, and the walk, the freeing of neighbours and the arrival follow over later frames. Tests
 * therefore check some results right after the tap and others after Run or RunUntil. A rewind goes
 * the other way, using what the cup's departure recorded about its neighbours.
 */
#include <gtest/gtest.h>

#include "core/Game.h"
#include "game/board/Coffee.h"
#include "game/board/RewindController.h"
#include "game/boosters/HelperController.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "game/level/LevelController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "services/AudioManager.h"
#include "support/GameLevelFixture.h"

namespace Brewline {
namespace {

using Platform::HapticPreset;

// The fixture board, front row (row 0) next to the holder row:
//
//     row 3   Americano  Frappe     Americano     all locked
//     row 2   Latte      Frappe*    Latte         * free but boxed in on all four sides
//     row 1   Americano  Latte(h)   Americano     locked; (h) hidden
//     row 0   Latte      Latte      Americano     free
class CupTest : public Testing::GameLevelFixture {
protected:
    CupTest() : level(BuildLevel("tests/game/board/BoardLevel.json")) {
        // Past the bake (0.25 s) and the cups' pop-in.
        Run(1.0f);
    }

    // Row and column count as in the drawing above, with row 0 next to the holders.
    Coffee& Cup(int row, int column) { return CupAt(level, row, column); }
    CupHolderController& Row() { return HolderRowOf(level); }
    // Goes through at, so an index past the row throws instead of reading beyond the list.
    CupHolder& Slot(int index) { return *Row().cupHolders.at(static_cast<std::size_t>(index)); }

    Platform::SceneObject& level;
};

TEST_F(CupTest, FirstFrameWiresTheCupAndCountsIt) {
    Coffee& free = Cup(0, 0);
    // Four rows of three cups, with locked and hidden ones counted too.
    EXPECT_EQ(level.GetComponent<LevelController>()->coffeeCounter, 12);
    EXPECT_EQ(free.startingCoffeeSlot, free.Object().Parent());
    // A resting cup blocks the way as an obstacle and has its agent off; a tap switches the
    // obstacle off before the cup walks.
    EXPECT_FALSE(free.agent->Enabled());
    EXPECT_TRUE(free.obstacle->Enabled());
    ASSERT_EQ(free._outline.size(), 1u);
    EXPECT_TRUE(free._outline[0]->Enabled());
    EXPECT_FLOAT_EQ(free._outline[0]->OutlineWidth(), Coffee::kOutlineWidth);
    EXPECT_FALSE(Cup(1, 0)._outline[0]->Enabled()) << "a locked cup shows no outline";
    EXPECT_TRUE(Cup(1, 1)._outline.empty()) << "a hidden cup collects no outline";
    EXPECT_EQ(free.Model().LocalScale(), glm::vec3(1.0f)) << "the pop-in has finished";
}

TEST_F(CupTest, TapOnFreeEdgeCupWalksToTheFirstFreeSlotAndArrives) {
    Coffee& cup = Cup(0, 1);
    ASSERT_TRUE(TapOn(cup.Object()));

    EXPECT_EQ(cup.coffeStage, CoffeeStates::Moving);
    EXPECT_EQ(cup.cupHolder, &Slot(0));
    EXPECT_EQ(Slot(0).currentCoffee, &cup) << "the slot is reserved at the tap";
    EXPECT_FALSE(cup.obstacle->Enabled());
    EXPECT_EQ(level.GetComponent<HelperController>()->lastCoffee, &cup);
    EXPECT_EQ(level.GetComponent<HelperController>()->rewindCounter, 1);
    // Compared as a whole list, so a second or different haptic would fail as well.
    EXPECT_EQ(haptics->Played(), std::vector{HapticPreset::MediumImpact});

    // Arrival depends on the walk, so the test waits for the flag, for five seconds at most,
    // instead of assuming a fixed time.
    ASSERT_TRUE(RunUntil([&] { return cup.atCoffeeSlot; }, 5.0f));
    EXPECT_TRUE(Slot(0).coffeeIsHere);
    EXPECT_LT(glm::distance(cup.GetTransform().Position(), Slot(0).GetTransform().Position()),
              0.1f);
    EXPECT_FALSE(Row().isFull) << "the full check ran and found free slots";
    EXPECT_EQ(Trellis::Core::Game::CurrentState(), Trellis::UI::GameStateEnum::Game);
}

// The refusal leaves the board alone: the cup stays locked and keeps its obstacle, and no slot is
// reserved.
TEST_F(CupTest, TapOnLockedCupShowsOnlyTheSadFace) {
    Coffee& cup = Cup(1, 0);
    ASSERT_TRUE(TapOn(cup.Object()));

    EXPECT_EQ(cup.coffeStage, CoffeeStates::Locked);
    EXPECT_EQ(cup.cupHolder, nullptr);
    EXPECT_EQ(Slot(0).currentCoffee, nullptr);
    EXPECT_TRUE(cup._sadEmoji->IsPlaying());
    EXPECT_EQ(haptics->Played(), std::vector{HapticPreset::Failure});
    EXPECT_TRUE(cup.obstacle->Enabled());
}

TEST_F(CupTest, IgnoredTaps) {
    Coffee& first = Cup(0, 0);
    Trellis::Core::Game::SetCurrentState(Trellis::UI::GameStateEnum::MainMenu);
    TapOn(first.Object());
    EXPECT_EQ(first.coffeStage, CoffeeStates::CanMove) << "taps count only in the Game state";

    Trellis::Core::Game::SetCurrentState(Trellis::UI::GameStateEnum::Game);
    TapOn(first.Object());
    // Long enough for the cup to be under way but not to arrive, so the second tap meets a moving
    // cup.
    Run(0.05f);
    TapOn(first.Object());
    EXPECT_EQ(first.cupHolder, &Slot(0));
    EXPECT_EQ(Slot(1).currentCoffee, nullptr) << "a second tap reserves nothing more";
    // The one haptic belongs to the accepted tap; neither the tap in the menu nor the repeated one
    // adds another.
    EXPECT_EQ(haptics->Played().size(), 1u);
}

TEST_F(CupTest, TapBeforeTheCupsFirstFrameIsIgnored) {
    // A second board is built and no frame is run, so its cups exist but have not started. OnTap
    // is called directly to reach the cup in that state.
    Platform::SceneObject& fresh = BuildLevel("tests/game/board/BoardLevel.json");
    Coffee& cup = *fresh.Find("Board/Cell 0 0/Cup")->GetComponent<Coffee>();
    ASSERT_FALSE(cup.IsStarted());
    cup.OnTap();
    EXPECT_EQ(cup.coffeStage, CoffeeStates::CanMove);
    EXPECT_EQ(cup.cupHolder, nullptr);
}

// The tap changes nothing of the game; the cup only shakes and a sound says no.
TEST_F(CupTest, TapWithEveryUnlockedSlotReservedOnlyShakesTheCupAndSoundsNo) {
    // A slot counts as taken once its currentCoffee is set, so one locked cup can fill all five
    // without walking anywhere.
    for (int i = 0; i < 5; ++i) {
        Slot(i).currentCoffee = &Cup(3, 0);
    }
    Trellis::AudioManager::AudioEnabled = true;
    auto& audio = engine.GetSystem<Platform::AudioSystem>();
    Coffee& cup = Cup(0, 0);
    const glm::vec3 rest = cup.Model().LocalPosition();
    TapOn(cup.Object());
    EXPECT_EQ(cup.coffeStage, CoffeeStates::CanMove);
    EXPECT_EQ(cup.cupHolder, nullptr);
    EXPECT_TRUE(cup.obstacle->Enabled());
    EXPECT_TRUE(haptics->Played().empty());
    EXPECT_EQ(audio.OneShotsPlaying(), std::vector<std::string>{"Denied"});
    // The shake swings to and fro, so a single frame could catch it near the middle. The largest
    // sideways offset over 12 frames, a fifth of a second, is kept instead.
    float widest = 0.0f;
    for (int frame = 0; frame < 12; ++frame) {
        engine.Step(1.0f / 60.0f);
        widest = std::max(widest, std::abs(cup.Model().LocalPosition().x - rest.x));
    }
    EXPECT_GT(widest, 0.03f) << "a visible shake";
    Run(0.3f);
    EXPECT_EQ(cup.Model().LocalPosition(), rest) << "the shake ends where the model stood";

    Trellis::AudioManager::AudioEnabled = false;
    TapOn(cup.Object());
    EXPECT_TRUE(audio.OneShotsPlaying().empty()) << "silent with sound off";
}

TEST_F(CupTest, DepartureFreesTheLockedNeighbourAndRevealsIt) {
    Coffee& hidden = Cup(1, 1);
    ASSERT_TRUE(hidden.isHidden);
    ASSERT_TRUE(TapOn(Cup(0, 1).Object()));
    // Longer than the tenth of a second for which the cup's volumes are on, so the neighbours have
    // been found and the volumes are off again.
    Run(0.2f);

    EXPECT_EQ(hidden.coffeStage, CoffeeStates::CanMove);
    EXPECT_FALSE(hidden.isHidden);
    EXPECT_FALSE(hidden.coffeePack->ActiveSelf());
    EXPECT_TRUE(hidden.Model().Object().ActiveSelf());
    EXPECT_TRUE(hidden._outline.empty()) << "a revealed cup never shows an outline";
    EXPECT_EQ(Cup(1, 0).coffeStage, CoffeeStates::Locked) << "not a neighbour of the cup that left";
    EXPECT_FALSE(Cup(0, 1)._triggers->ActiveSelf()) << "volumes are on for a tenth of a second";
    EXPECT_FALSE(Cup(0, 1)._rewindTriggers->ActiveSelf());

    const RewindController& records = *Cup(0, 1).Object().GetComponent<RewindController>();
    EXPECT_EQ(records.coffee01, &hidden) << "the north volume recorded the neighbour";
    // The record keeps the state from before the departure, Locked, although the neighbour can
    // move by now. A rewind needs the old state to put it back.
    EXPECT_EQ(records.coffeeState01, CoffeeStates::Locked);
}

TEST_F(CupTest, BlockedCupLogsAndGoesBackToItsCellLocked) {
    Coffee& boxedIn = Cup(2, 1);
    // The cup counts as free yet has a cup on all four sides, so the tap is accepted and the
    // failure shows only when it looks for a way out.
    ASSERT_EQ(boxedIn.coffeStage, CoffeeStates::CanMove);
    const glm::vec3 cell = boxedIn.GetTransform().Position();
    Platform::LogCapture log;

    ASSERT_TRUE(TapOn(boxedIn.Object()));
    // The slot is reserved before the path is known, so the failed walk has to give it back, or
    // the row would lose a place.
    EXPECT_EQ(Slot(0).currentCoffee, &boxedIn);
    Run(0.2f);

    EXPECT_EQ(log.Count("CANT REACH THE TARGET"), 1);
    EXPECT_EQ(boxedIn.coffeStage, CoffeeStates::Locked);
    EXPECT_EQ(Slot(0).currentCoffee, nullptr) << "the slot is free again";
    EXPECT_EQ(boxedIn.currentDestination, nullptr);
    EXPECT_FALSE(boxedIn.agent->Enabled());
    EXPECT_FALSE(boxedIn.obstacle->Enabled()) << "the way back leaves the obstacle off";
    EXPECT_LT(glm::distance(boxedIn.GetTransform().Position(), cell), 1e-4f);
    const glm::vec3 facing = boxedIn.GetTransform().EulerAngles();
    EXPECT_NEAR(facing.y, 180.0f, 1e-3f);
    EXPECT_NEAR(facing.x, 0.0f, 1e-3f);

    TapOn(boxedIn.Object());
    EXPECT_EQ(Slot(0).currentCoffee, nullptr) << "a locked cup needs a new detector contact";
}

TEST_F(CupTest, ACupLockedAgainAfterADepartureStillShowsItsSadFace) {
    Coffee& boxedIn = Cup(2, 1);
    ASSERT_TRUE(TapOn(boxedIn.Object()));
    Run(0.2f);
    ASSERT_EQ(boxedIn.coffeStage, CoffeeStates::Locked) << "no way out: back in its cell";
    // Drops what the first tap played, so the list below belongs to the tap on the locked cup
    // alone.
    haptics->Clear();

    ASSERT_TRUE(TapOn(boxedIn.Object()));
    // Checks the parents as well: an effect that plays under a switched-off object would not be
    // seen.
    EXPECT_TRUE(boxedIn._sadEmoji->Object().ActiveInHierarchy());
    EXPECT_TRUE(boxedIn._sadEmoji->IsPlaying());
    EXPECT_EQ(haptics->Played(), std::vector{HapticPreset::Failure});
}

TEST_F(CupTest, RewindOfACupInItsSlotReturnsItFreeAndRelocksItsNeighbours) {
    Coffee& cup = Cup(0, 1);
    TapOn(cup.Object());
    ASSERT_TRUE(RunUntil([&] { return cup.atCoffeeSlot; }, 5.0f));
    ASSERT_EQ(Cup(1, 1).coffeStage, CoffeeStates::CanMove);

    cup.ReturnToStartingPosition();
    // The slot and the neighbour's lock are put back within the call itself. The cup's own stage,
    // parent and position are checked after the 0.3 seconds its return is given.
    EXPECT_EQ(Slot(0).currentCoffee, nullptr);
    EXPECT_EQ(Cup(1, 1).coffeStage, CoffeeStates::Locked) << "the recorded neighbour";
    EXPECT_FALSE(Cup(1, 1).isHidden) << "a revealed cup stays revealed";
    Run(0.3f);

    EXPECT_EQ(cup.coffeStage, CoffeeStates::CanMove);
    EXPECT_EQ(cup.Object().Parent(), cup.startingCoffeeSlot);
    EXPECT_LT(glm::distance(cup.GetTransform().Position(), cup.startingPosition), 1e-4f);
    EXPECT_FLOAT_EQ(cup.agent->Speed(), 20.0f);
    // The helper lets go of the cup, so the same departure is not left there to be rewound again.
    EXPECT_EQ(level.GetComponent<HelperController>()->lastCoffee, nullptr);
    EXPECT_TRUE(cup._outline[0]->Enabled());
}

TEST_F(CupTest, RewindDuringTheFirstTenthOfASecondEndsTheWalk) {
    Coffee& cup = Cup(0, 0);
    TapOn(cup.Object());
    // No frame runs between the tap and the rewind, so the later steps of the departure are still
    // to come. Half a second is then played to show that none of them sets the cup walking or
    // takes the slot again.
    cup.ReturnToStartingPosition();
    Run(0.5f);
    EXPECT_EQ(cup.coffeStage, CoffeeStates::CanMove);
    EXPECT_FALSE(cup.agent->Enabled());
    EXPECT_EQ(Slot(0).currentCoffee, nullptr);
}

}  // namespace
}  // namespace Brewline
