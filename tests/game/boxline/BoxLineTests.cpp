/*
 * Follows a queue of boxes past the station: the first frame calls a box, it moves up while the
 * belt advances, stands, pulls matching cups out of the holder row, packs at the third cup and
 * leaves as the next one comes. The same run feeds the level's end, since each counted cup lowers
 * the level's counter and the last one starts a delayed completion, while a row full of unwanted
 * cups fails the level. Timings are checked to about a frame, so the tests add up the frames
 * already stepped. Cups and broken references are put in place before Begin.
 */
#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "BoxLineWorld.h"
#include "core/Game.h"
#include "game/board/Coffee.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "game/level/LevelController.h"
#include "levels/LevelManager.h"
#include "levels/StagelessLevel.h"
#include "platform/base/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "save/Save.h"

namespace Brewline::Testing {
namespace {

using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

// Absorbs float error from summed tween steps and parent transforms.
constexpr float kPositionTolerance = 1e-4f;

// Compares axis by axis, so a failure shows which one is off.
void ExpectAt(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kPositionTolerance);
    EXPECT_NEAR(actual.y, expected.y, kPositionTolerance);
    EXPECT_NEAR(actual.z, expected.z, kPositionTolerance);
}

class BoxLine : public BoxLineTest {
protected:
    /// Cups of `type` in the given columns, tapped in that order in the frame after the first.
    std::vector<Coffee*> StartWithCups(CoffeeType type, const std::vector<int>& columns) {
        // The cups exist before Begin, so the level starts with them. The one step after it calls
        // the first box, and only then are they tapped, all in the same frame and in column order.
        std::vector<Coffee*> cups;
        cups.reserve(columns.size());
        for (int column : columns) {
            cups.push_back(&AddCup(column, type));
        }
        Begin();
        engine.Step(kDt);
        for (Coffee* cup : cups) {
            cup->OnTap();
        }
        return cups;
    }

    /// Runs until the current box has counted `count` cups; records the order in which the cups
    /// were counted.
    bool RunUntilCounted(const std::vector<Coffee*>& cups, int count,
                         std::vector<Coffee*>* order = nullptr) {
        // Bound once, so the count stays with this box even if the queue moves on during the wait.
        // currentBox is null until the first frame has called a box, so that frame must have run.
        CoffeeBox& box = *boxLine->currentBox;
        return RunUntil(
            [&] {
                // Checked as the wait goes on, so a cup enters the order when it is first seen
                // handled. Cups that turn handled between two checks would fall back to the order
                // of the vector, which is why a caller that relies on the order checks for one cup
                // per frame.
                for (Coffee* cup : cups) {
                    const bool counted = cup->coffeStage == CoffeeStates::CoffeeHandled;
                    if (order && counted &&
                        std::find(order->begin(), order->end(), cup) == order->end()) {
                        // The search above keeps a cup from being added again at each later check,
                        // as handled cups stay handled.
                        order->push_back(cup);
                    }
                }
                return box.receivedCoffee >= count;
            },
            8.0f);
    }
};

// Two moves start with the same call but end apart: the called box arrives after 0.75 s, while the
// boxes behind it need a full second to shift one place.
TEST_F(BoxLine, FirstBoxReachesTheStationInThreeQuartersOfASecondWhileTheBeltMovesSeven) {
    BuildLineLevel({CoffeeType::Latte, CoffeeType::Americano, CoffeeType::Latte});
    Begin();
    const float beltStart = belt->Position().x;
    engine.Step(kDt);  // the first frame calls the first box
    EXPECT_EQ(boxLine->currentBox, &Box(0));
    EXPECT_TRUE(Box(0).isServed);
    EXPECT_FALSE(Box(1).isServed);
    EXPECT_TRUE(holderRow->newBoxOnTheWay);
    EXPECT_EQ(BoxAnimator(0).CurrentStateName(), "Moving");

    // The frame that made the call is already behind, so this brings the total to 0.75 s and the
    // next step is the arrival.
    RunFrames(0.75f - kDt);  // one frame short of the arrival
    EXPECT_EQ(Box(0).boxState, BoxStates::Queue);
    EXPECT_FALSE(boxLine->boxAtStation);
    EXPECT_FALSE(boxLine->pickerCanBeUsed);
    // The belt moves along with the box, so it must not have finished its step yet either.
    EXPECT_LT(belt->Position().x, beltStart + BoxController::kBeltStep);

    engine.Step(kDt);
    EXPECT_EQ(Box(0).boxState, BoxStates::Service);
    EXPECT_TRUE(boxLine->boxAtStation);
    EXPECT_TRUE(boxLine->pickerCanBeUsed);
    EXPECT_FALSE(holderRow->newBoxOnTheWay);
    EXPECT_EQ(boxLine->currentRequiredCoffee, CoffeeType::Latte);
    ExpectAt(Box(0).GetTransform().Position(), Line(0).Position());
    EXPECT_FLOAT_EQ(belt->Position().x, beltStart + BoxController::kBeltStep);

    // 0.75 s have passed since the call, so another 0.25 s completes the second, and the extra
    // frame absorbs rounding.
    RunFrames(0.25f + kDt);  // the waiting boxes take a second to move up one place
    EXPECT_EQ(BoxAnimator(0).CurrentStateName(), "Stopped");
    // Starts at 1, since box 0 stands at the station and its place has been checked above.
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        EXPECT_EQ(Box(i).queueNumber, static_cast<int>(i));
        EXPECT_EQ(Box(i).boxState, BoxStates::Queue);
        ExpectAt(Box(i).GetTransform().Position(), Line(i).Position());
        EXPECT_EQ(BoxAnimator(i).CurrentStateName(), "Stopped");
    }
}

// Covers both orders of arrival: a cup that waits for the box and a cup that finds it standing.
// Either way the slot empties at the next poll, so the wait is at most one poll interval plus the
// frame in which it is noticed.
TEST_F(BoxLine, ArrivedCupIsPulledOnlyOnceTheBoxStandsAndThenWithinATenth) {
    BuildLineLevel({CoffeeType::Latte});
    Coffee& early = AddCup(1, CoffeeType::Latte);
    Coffee& late = AddCup(2, CoffeeType::Latte);
    Begin();
    engine.Step(kDt);
    ASSERT_TRUE(TapAndWaitInSlot(early));
    ASSERT_FALSE(boxLine->boxAtStation) << "the cup must arrive before the box for this test";
    // Kept by reference, so the slot can still be watched once the cup has left it.
    CupHolder& earlySlot = *early.cupHolder;

    const float boxArrives = SecondsUntil([&] { return boxLine->boxAtStation; }, 1.0f);
    // SecondsUntil gives a negative time when the limit passes first, so this has to hold before
    // the value means anything.
    ASSERT_GE(boxArrives, 0.0f);
    EXPECT_EQ(earlySlot.currentCoffee, &early) << "no cup leaves before the box stands";
    const float earlyLeaves =
        SecondsUntil([&] { return earlySlot.currentCoffee == nullptr; }, 1.0f);
    EXPECT_GE(earlyLeaves, 0.0f);
    EXPECT_LE(earlyLeaves, BoxController::kPollSeconds + kDt);
    // Set once the box has looked through the row, which the picker helpers also wait for.
    EXPECT_TRUE(boxLine->coffeeSlotsChecked);

    ASSERT_TRUE(TapAndWaitInSlot(late));
    CupHolder& lateSlot = *late.cupHolder;
    const float lateLeaves = SecondsUntil([&] { return lateSlot.currentCoffee == nullptr; }, 1.0f);
    EXPECT_GE(lateLeaves, 0.0f);
    EXPECT_LE(lateLeaves, BoxController::kPollSeconds + kDt);
    engine.Step(kDt);  // the cup sets off for the box one frame after the pull
    EXPECT_EQ(late.coffeStage, CoffeeStates::MovingToCustomer);
}

TEST_F(BoxLine, BoxNeverTakesMoreThanThreeCupsHoweverManyWait) {
    BuildLineLevel({CoffeeType::Latte, CoffeeType::Americano});
    const std::vector<Coffee*> cups = StartWithCups(CoffeeType::Latte, {1, 2, 3, 4});
    // The peak is recorded every frame, because the final value alone could hide a moment with
    // four cups on the way.
    int mostOnTheWay = 0;
    RunUntil(
        [&] {
            mostOnTheWay = std::max(mostOnTheWay, Box(0).coffeeOnTheWay);
            // Never true, so the run lasts the full 5 s and its result is ignored on purpose; the
            // condition serves only to sample.
            return false;
        },
        5.0f);
    EXPECT_EQ(mostOnTheWay, 3);
    EXPECT_EQ(Box(0).receivedCoffee, 3);
    EXPECT_EQ(boxLine->currentBox, &Box(1)) << "the next box has been called and stands";
    EXPECT_TRUE(boxLine->boxAtStation);
    // Waiting means three things at once: still Moving, arrived, and known to its slot as the
    // current cup. A cup pulled away would fail the last of these.
    const auto waiting = std::count_if(cups.begin(), cups.end(), [](const Coffee* cup) {
        return cup->coffeStage == CoffeeStates::Moving && cup->cupHolder->coffeeIsHere &&
               cup->cupHolder->currentCoffee == cup;
    });
    EXPECT_EQ(waiting, 1) << "the fourth cup stays in its slot; the Americano box does not ask";
}

// Packing, leaving and the next arrival form one chain. The third count closes the box at once, it
// stands for 0.8 s more, and its departure and the next box's approach begin together.
TEST_F(BoxLine, ThirdCupPacksTheBoxWhichLeavesWithItsCupsAsTheNextMovesUp) {
    BuildLineLevel({CoffeeType::Latte, CoffeeType::Americano});
    AddCup(5, CoffeeType::Americano);  // keeps the level from completing
    const std::vector<Coffee*> cups = StartWithCups(CoffeeType::Latte, {1, 2, 3});
    std::vector<Coffee*> order;
    ASSERT_TRUE(RunUntilCounted(cups, 3, &order));
    ASSERT_EQ(order.size(), 3U) << "one cup is counted per frame here";
    EXPECT_EQ(BoxAnimator(0).CurrentStateName(), "Packed");
    // The picker and the pulls are shut off already at the third count, not at the departure, so
    // no fourth cup can be sent to a packed box.
    EXPECT_FALSE(boxLine->pickerCanBeUsed);
    EXPECT_FALSE(boxLine->boxAtStation);
    const float beltAtPack = belt->Position().x;

    RunFrames(0.3f);  // the last jump has landed
    Platform::SceneObject& model = BoxAnimator(0).Object();
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i]->Object().Parent(), &model) << "cup " << i << " rides with the box";
        // Places are given out in the order of counting, not of tapping, so the recorded order is
        // matched to the box's slots.
        ExpectAt(order[i]->GetTransform().Position(), Box(0).coffeeSlots[i]->Position());
    }

    // 0.3 s of the 0.8 s are spent. Stopping two frames before the end shows the box still
    // standing, and the next two frames carry it over the edge.
    RunFrames(0.8f - 0.3f - 2 * kDt);
    EXPECT_EQ(Box(0).boxState, BoxStates::Service) << "still standing just before 0.8 s";
    EXPECT_EQ(boxLine->currentBox, &Box(0));
    RunFrames(2 * kDt);
    EXPECT_EQ(Box(0).boxState, BoxStates::Leaving);
    EXPECT_EQ(boxLine->currentBox, &Box(1));
    EXPECT_TRUE(holderRow->newBoxOnTheWay);

    RunFrames(BoxController::kLeaveSeconds);
    // One further belt step, measured from the position at packing, shows that the belt rested
    // while the box stood.
    EXPECT_FLOAT_EQ(belt->Position().x, beltAtPack + BoxController::kBeltStep);
    EXPECT_FLOAT_EQ(Box(0).GetTransform().LocalPosition().x, BoxController::kLeaveLocalX);
    ExpectAt(Box(1).GetTransform().Position(), Line(0).Position());
    EXPECT_EQ(Box(1).boxState, BoxStates::Service);
    EXPECT_EQ(boxLine->currentRequiredCoffee, CoffeeType::Americano);
    // Checked again after the box has moved away: the cups keep their places only because they are
    // parented to its model.
    for (std::size_t i = 0; i < order.size(); ++i) {
        ExpectAt(order[i]->GetTransform().Position(), Box(0).coffeeSlots[i]->Position());
    }
}

// Calls HandleCoffee directly to stand for a cup arriving too early. Neither the box's count nor
// the level's counter may change, or the level could complete with a cup unserved.
TEST_F(BoxLine, CupReachingABoxThatIsNotServingIsNotCounted) {
    BuildLineLevel({CoffeeType::Latte});
    AddCup(1, CoffeeType::Latte);
    Begin();
    engine.Step(kDt);
    ASSERT_EQ(levelController->coffeeCounter, 1);
    boxLine->HandleCoffee();  // the box is still moving up
    EXPECT_EQ(Box(0).receivedCoffee, 0);
    EXPECT_EQ(levelController->coffeeCounter, 1);
}

// Cups normally ride under the animated model. Without an animator they are parented to the box
// itself, so they still travel with it.
TEST_F(BoxLine, ABoxWhoseModelLostItsAnimatorStillServesAndCarriesItsCups) {
    BuildLineLevel({CoffeeType::Latte});
    // Cleared before Begin, so the box never runs with it, from its first move to its last cup.
    Box(0).animator = nullptr;
    std::vector<Coffee*> cups = StartWithCups(CoffeeType::Latte, {1});
    ASSERT_TRUE(RunUntilCounted(cups, 1));
    Run(0.5f);
    EXPECT_EQ(cups[0]->coffeStage, CoffeeStates::CoffeeHandled);
    EXPECT_EQ(cups[0]->GetTransform().Parent(), &Box(0).GetTransform()) << "it rides in the box";
}

// One box and exactly three matching cups, so the third count is also the level's last. The
// listeners record every state change and level change, which lets tests tell one completion from
// two.
class Completion : public BoxLine {
protected:
    void SetUp() override {
        BuildLineLevel({CoffeeType::Latte});
        // The confetti and both listeners are in place before StartWithCups begins the level, so
        // nothing it raises is missed.
        confetti = &board->Level()
                        .CreateChild("Confetti")
                        .AddComponent<Platform::ParticleEffect>(Platform::ParticlePreset::Confetti);
        levelController->confettiParticle = confetti;
        Game::OnLevelChange.Subscribe([this] { ++levelChanges; });
        Game::OnStateChanged.Subscribe([this](GameStateEnum state) { states.push_back(state); });
        cups = StartWithCups(CoffeeType::Latte, {1, 2, 3});
    }

    [[nodiscard]] long Entered(GameStateEnum state) const {
        // Counts entries instead of reading the current state, which would look the same after a
        // second completion.
        return std::count(states.begin(), states.end(), state);
    }

    Platform::ParticleEffect* confetti = nullptr;
    std::vector<Coffee*> cups;
    int levelChanges = 0;
    std::vector<GameStateEnum> states;
};

TEST_F(Completion, LastServedCupCompletesTheLevelOnceAndASecondAndAHalfLater) {
    ASSERT_TRUE(RunUntilCounted(cups, 3));
    EXPECT_EQ(levelController->coffeeCounter, 0);
    EXPECT_TRUE(holderRow->levelCompleted);
    EXPECT_TRUE(confetti->IsPlaying());
    EXPECT_TRUE(levelController->IsInvoking("AudioWithDelay"));
    // Consumes the audio delay, so the measurement below starts that much after the last cup.
    RunFrames(LevelController::kAudioDelay);
    EXPECT_FALSE(levelController->IsInvoking("AudioWithDelay"));
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_EQ(levelChanges, 0);

    const float completes =
        SecondsUntil([] { return Game::CurrentState() == GameStateEnum::LevelComplete; }, 3.0f);
    // The audio delay already run is added back, so the sum is the whole time from the last count
    // to the completion, exact to one frame.
    EXPECT_NEAR(completes + LevelController::kAudioDelay, LevelController::kCompleteDelay, kDt);
    EXPECT_EQ(Trellis::LevelManager::LevelIndex, 1);
    EXPECT_EQ(levelChanges, 1);
    EXPECT_TRUE(Trellis::Save::Exists()) << "the level-end save landed";
    // The box leaves 0.8 s after packing, which is earlier than the completion, so the two
    // sequences overlap.
    EXPECT_EQ(Box(0).boxState, BoxStates::Leaving) << "the queue goes on after the completion";

    // Time enough for a second completion to show, had one been scheduled.
    Run(3.0f);
    EXPECT_EQ(Entered(GameStateEnum::LevelComplete), 1);
    EXPECT_EQ(Trellis::LevelManager::LevelIndex, 1);
}

TEST_F(Completion, LastCupServedOutsideTheGameStateStartsNoCompletion) {
    ASSERT_TRUE(RunUntilCounted(cups, 2));
    // Changed after two of three cups, so the last one is served in a level that has already
    // failed. It is still counted, down to 0, but that no longer ends the level.
    Game::SetCurrentState(GameStateEnum::LevelFail);
    ASSERT_TRUE(RunUntilCounted(cups, 3));
    EXPECT_EQ(levelController->coffeeCounter, 0);
    EXPECT_FALSE(holderRow->levelCompleted);
    EXPECT_FALSE(levelController->IsInvoking("CompleteWithDelay"));
    // Longer than the completion delay, so a completion scheduled by mistake would have come.
    Run(2.0f);
    EXPECT_EQ(Entered(GameStateEnum::LevelComplete), 0);
    EXPECT_EQ(Trellis::LevelManager::LevelIndex, 0);
}

// The pending completion belongs to the level and must go with it. Otherwise it would move the
// player on and save while another attempt is being played.
TEST_F(Completion, LevelUnloadedWithinTheDelayDropsTheCompletion) {
    ASSERT_TRUE(RunUntilCounted(cups, 3));
    // Inside the delay of a second and a half; the 2 s run afterwards goes well past the moment it
    // would have ended.
    Run(0.5f);
    level->Unload();  // what a restart does to the level being played
    Run(2.0f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_EQ(Entered(GameStateEnum::LevelComplete), 0);
    EXPECT_EQ(Trellis::LevelManager::LevelIndex, 0);
    EXPECT_EQ(levelChanges, 0);
    // Completion is what writes the level-end save, so no file may exist.
    EXPECT_FALSE(std::filesystem::exists(Trellis::Save::SavePath()));
}

// The box asks for Latte and the three tapped cups are Americanos, so none is pulled and the row
// stays full until its countdown ends.
TEST_F(BoxLine, RowFullOfCupsNoBoxAsksForFailsTheLevel) {
    BuildLineLevel({CoffeeType::Latte}, 3);
    // This Latte is left untapped, so the only cup the box would take never reaches the row.
    AddCup(6, CoffeeType::Latte);
    const std::vector<Coffee*> cups = StartWithCups(CoffeeType::Americano, {1, 2, 3});
    ASSERT_TRUE(RunUntil([&] { return holderRow->isFull; }, 3.0f));
    const float fails =
        SecondsUntil([] { return Game::CurrentState() == GameStateEnum::LevelFail; }, 3.0f);
    // The row's own tests pin the countdown to the frame; here it is the row that ends the level.
    EXPECT_NEAR(fails, CupHolderController::kFailSeconds, 0.1f);
    EXPECT_TRUE(holderRow->levelFailed);
    for (const Coffee* cup : cups) {
        EXPECT_EQ(cup->coffeStage, CoffeeStates::Moving) << "no cup was pulled";
    }
}

// Three boxes share two places, so lines[2] is missing. Only the box without a place stays put;
// the others move up and the station still works.
TEST_F(BoxLine, QueueWithoutAPlaceForEveryBoxSaysWhichPlaceIsMissing) {
    BuildLineLevel({CoffeeType::Latte, CoffeeType::Latte, CoffeeType::Latte});
    boxLine->lines.pop_back();
    // Captures from before Begin, so a message logged at the start is counted too.
    Platform::LogCapture log;
    Begin();
    const glm::vec3 lastStart = Box(2).GetTransform().Position();
    // Longer than the one second the waiting boxes need to move up.
    Run(1.5f);
    EXPECT_EQ(log.Count("has no lines[2]"), 1);
    ExpectAt(Box(2).GetTransform().Position(), lastStart);
    ExpectAt(Box(1).GetTransform().Position(), Line(1).Position());
    EXPECT_TRUE(boxLine->boxAtStation);
}

// Without the row there is nowhere to pull cups from, so the line calls no box at all. The count
// of 1 after a second of frames shows that it reports this once, not every frame.
TEST_F(BoxLine, LineWithoutItsHolderRowSaysSoAndCallsNoBox) {
    BuildLineLevel({CoffeeType::Latte});
    boxLine->cupHolderController = nullptr;
    Platform::LogCapture log;
    Begin();
    RunFrames(1.0f);
    EXPECT_EQ(log.Count("BoxLine' needs its cupHolderController"), 1);
    EXPECT_FALSE(Box(0).isServed);
    EXPECT_EQ(boxLine->currentBox, nullptr);
}

}  // namespace
}  // namespace Brewline::Testing
