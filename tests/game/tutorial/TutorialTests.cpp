// The tutorial as shipped: the first level's template, with its taught cups, hands, holder row
// and box line, on real colliders, triggers and navigation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/Game.h"
#include "game/board/Coffee.h"
#include "game/holders/CupHolderController.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialHand.h"
#include "levels/LevelManager.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"
#include "support/GameLevelFixture.h"

namespace Brewline {
namespace {

using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

//     Co# Co# Co#        served in ordinary play, freed by the Americanos leaving
//     Am4 Am5 Am6        taught cups in their turn; boxes: Latte, Americano, Coffee
//     La1 La2 La3
class TutorialTest : public Testing::GameLevelFixture {
protected:
    // The index is set before the level is built because the tutorial decides by it whether to
    // teach. The template is the same for every index, so a test with another index sees the same
    // cups without the lesson.
    void Build(int levelIndex) {
        Trellis::LevelManager::LevelIndex = levelIndex;
        level = &BuildLevel("content/levels/Start 1.json");
        Run(1.0f);  // past the bake and the pop-in
    }

    [[nodiscard]] TutorialController& Controller() const {
        return *level->Find("Tutorial")->GetComponent<TutorialController>();
    }
    // Turns count from 0 here, while tutorialIndex counts from 1: an index of 2 means that turn 1
    // is the one to tap. A turn out of range throws through at().
    [[nodiscard]] Coffee& Taught(int turn) const {
        return *Controller().coffees.at(static_cast<std::size_t>(turn));
    }
    [[nodiscard]] Platform::SceneObject& Hand(int turn) const {
        return *Controller().tutorialHands.at(static_cast<std::size_t>(turn));
    }
    // This asks whether a tap can reach the cup, not whether the cup may move. A locked cup with
    // its collider on is tappable and answers with its sad emoji.
    [[nodiscard]] static bool Tappable(const Coffee& cup) {
        return cup.Object().GetComponent<Platform::BoxCollider>()->Enabled();
    }
    // Looks at the whole hierarchy, so a hand also counts as hidden when its parent is switched
    // off and its own flag is still on.
    [[nodiscard]] std::vector<int> ShownHands() const {
        std::vector<int> shown;
        for (int turn = 0; turn < TutorialController::kTaughtCups; ++turn) {
            if (Hand(turn).ActiveInHierarchy()) {
                shown.push_back(turn);
            }
        }
        return shown;
    }
    [[nodiscard]] CupHolderController& Row() const {
        return *level->Find("HolderRow")->GetComponent<CupHolderController>();
    }

    ::Testing::DataFolder data;
    // Null until Build runs, and stale once the level is destroyed, until Build sets it again; the
    // helpers above follow it without a check.
    Platform::SceneObject* level = nullptr;
};

TEST_F(TutorialTest, OnlyTheFirstTaughtCupReactsAtTheStart) {
    Build(0);
    EXPECT_EQ(ShownHands(), std::vector<int>{0});
    EXPECT_TRUE(Tappable(Taught(0)));
    for (int turn = 1; turn < TutorialController::kTaughtCups; ++turn) {
        EXPECT_FALSE(Tappable(Taught(turn))) << turn;
        // The cups that are not due have their colliders off, so the tap must leave no trace: no
        // emoji, no step in the lesson and no holder taken.
        TapOn(Taught(turn).Object());
        EXPECT_FALSE(Taught(turn)._sadEmoji->IsPlaying()) << "the tap never reaches cup " << turn;
    }
    EXPECT_EQ(Controller().tutorialIndex, 1);
    EXPECT_EQ(Row().GetFirstEmptyCupHolder(), Row().cupHolders.front());

    // No frame runs between this tap and the checks, so the cup's start, the next hand and the
    // next cup's unlocking all have to happen within the tap itself.
    ASSERT_TRUE(TapOn(Taught(0).Object()));
    EXPECT_EQ(Taught(0).coffeStage, CoffeeStates::Moving);
    EXPECT_EQ(Controller().tutorialIndex, 2);
    EXPECT_EQ(ShownHands(), std::vector<int>{1});
    EXPECT_TRUE(Tappable(Taught(1)));
    EXPECT_EQ(Taught(1).coffeStage, CoffeeStates::CanMove) << "unlocked in its turn";
    EXPECT_FALSE(Tappable(Taught(2)));
}

TEST_F(TutorialTest, ADoubleTapMovesTheLessonOnOnce) {
    Build(0);
    TapOn(Taught(0).Object());
    // Three frames or so later the first cup is already on its way. A second tap on it must not
    // count as the second turn, or the index would read 3 and the third cup would be unlocked.
    Run(0.05f);
    TapOn(Taught(0).Object());
    EXPECT_EQ(Controller().tutorialIndex, 2);
    EXPECT_EQ(ShownHands(), std::vector<int>{1});
    EXPECT_EQ(Taught(2).coffeStage, CoffeeStates::Locked);
}

// The six taps in their turns, each as soon as the pointed cup may leave; then the Coffees the
// Americanos freed are served as in any level, and the level completes.
TEST_F(TutorialTest, SixTapsEndTheLessonAndOrdinaryPlayFinishesTheLevel) {
    Build(0);
    for (int turn = 0; turn < TutorialController::kTaughtCups; ++turn) {
        Coffee& cup = Taught(turn);
        // A cup needs an empty holder to leave, and earlier cups may still be filling the row, so
        // each turn waits for one, for at most five seconds.
        ASSERT_TRUE(RunUntil([&] { return Row().GetFirstEmptyCupHolder() != nullptr; }, 5.0f));
        ASSERT_TRUE(TapOn(cup.Object())) << turn;
        EXPECT_EQ(cup.coffeStage, CoffeeStates::Moving) << turn;
        Run(0.3f);
    }
    EXPECT_TRUE(ShownHands().empty());
    // The index starts at 1 and moves on after five of the taps. The sixth ends the lesson and
    // leaves it at 6.
    EXPECT_EQ(Controller().tutorialIndex, 6);

    // The taught Lattes and Americanos have been tapped by now and are passed over. Each Coffee
    // has to be unlocked first and then find an empty holder, so the two waits come in that order.
    for (Coffee* cup : level->GetComponentsInChildren<Coffee>()) {
        if (cup->coffeeType != CoffeeType::Coffee) {
            continue;
        }
        ASSERT_TRUE(RunUntil([&] { return cup->coffeStage == CoffeeStates::CanMove; }, 5.0f));
        ASSERT_TRUE(RunUntil([&] { return Row().GetFirstEmptyCupHolder() != nullptr; }, 5.0f));
        TapOn(cup->Object());
    }
    // The last cups still have to walk, wait and be boxed, so completion is polled for up to
    // twenty seconds rather than expected at once.
    EXPECT_TRUE(
        RunUntil([] { return Game::CurrentState() == GameStateEnum::LevelComplete; }, 20.0f));
}

TEST_F(TutorialTest, OtherLevelsHideTheHandsAndLeaveTheCollidersAsSet) {
    Build(3);
    EXPECT_FALSE(level->Find("Tutorial/Hands")->ActiveSelf());
    EXPECT_TRUE(ShownHands().empty());
    for (int turn = 0; turn < TutorialController::kTaughtCups; ++turn) {
        // Outside the lesson no collider is switched off, so even the locked cups can be touched;
        // in the first level the same cups ignore the tap.
        EXPECT_TRUE(Tappable(Taught(turn))) << turn;
    }
    TapOn(Taught(1).Object());
    EXPECT_TRUE(Taught(1)._sadEmoji->IsPlaying()) << "a locked cup, as the designer set it";
    TapOn(Taught(0).Object());
    EXPECT_EQ(Taught(0).coffeStage, CoffeeStates::Moving);
    // The tap moves the cup as in ordinary play but is not recorded as a step of the lesson, so
    // the index stays at 1 and the next taught cup is not unlocked.
    EXPECT_FALSE(Taught(0).Object().GetComponent<TutorialCoffee>()->CoffeeClicked);
    EXPECT_EQ(Controller().tutorialIndex, 1);
    EXPECT_EQ(Taught(1).coffeStage, CoffeeStates::Locked);
}

TEST_F(TutorialTest, AFirstLevelBuiltAgainStartsTheLessonAgain) {
    Build(0);
    TapOn(Taught(0).Object());
    Run(0.3f);
    TapOn(Taught(1).Object());
    ASSERT_EQ(Controller().tutorialIndex, 3);
    engine.Destroy(*level);
    // The destroyed level leaves as the frame is stepped, so it is out of the way before the
    // second one is built.
    engine.Step(kDt);

    Build(0);
    // The first run got as far as index 3. Starting from 1 with the first cup unclicked shows that
    // nothing of it is carried into the new level.
    EXPECT_EQ(Controller().tutorialIndex, 1);
    EXPECT_EQ(ShownHands(), std::vector<int>{0});
    EXPECT_TRUE(Tappable(Taught(0)));
    EXPECT_FALSE(Tappable(Taught(1)));
    EXPECT_FALSE(Taught(0).Object().GetComponent<TutorialCoffee>()->CoffeeClicked);
}

// The shown hand moves along its pointing finger and back; a hidden one rests where it stands.
TEST_F(TutorialTest, TheShownHandBobsTowardsItsCup) {
    Build(0);
    const TutorialHand& hand = *Hand(0).GetComponent<TutorialHand>();
    // The hand's finger lies along its own downward axis; turning that axis by the hand's rotation
    // gives the direction in the world.
    const glm::vec3 pointing = Hand(0).GetTransform().Rotation() * glm::vec3(0.0f, -1.0f, 0.0f);
    const glm::vec3 rest = Hand(1).GetTransform().Position();
    // The two limits start on the wrong sides, so the first small offset measured replaces both.
    float nearest = 1.0f;
    float farthest = -1.0f;
    glm::vec3 first = Hand(0).GetTransform().Position();
    for (int frame = 0; frame < 60; ++frame) {
        engine.Step(kDt);
        // Offsets are taken from wherever the hand stood when measuring began. Only the spread
        // between the extremes is compared, so the phase of the bob at that moment does not
        // matter.
        const float along = glm::dot(Hand(0).GetTransform().Position() - first, pointing);
        nearest = std::min(nearest, along);
        farthest = std::max(farthest, along);
    }
    // Positions are seen once a frame and can miss the turning points, so the spread may fall
    // short by a fifth; the 1% above allows for rounding.
    EXPECT_GT(farthest - nearest, 0.8f * hand.bobDistance);
    EXPECT_LT(farthest - nearest, 1.01f * hand.bobDistance);
    EXPECT_EQ(Hand(1).GetTransform().Position(), rest);
}

TEST(TutorialContent, ALessonShortOfPiecesIsReportedAndStaysInert) {
    Platform::Engine engine;
    Platform::SceneObject& object = engine.CreateObject("Tutorial");
    Platform::SceneObject& hands = object.CreateChild("Hands");
    auto& controller = object.AddComponent<TutorialController>();
    controller.tutorialHandParent = &hands;
    controller.tutorialHands.push_back(&hands.CreateChild("Hand 0"));
    // The capture has to be in place before the first step, because that is when the controller
    // checks its pieces and reports. Index 0 makes sure the lesson would be wanted.
    Platform::LogCapture log;
    Trellis::LevelManager::LevelIndex = 0;
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(log.Count("needs 6 cups"), 1);
    EXPECT_FALSE(hands.ActiveSelf());
    // With no cups and a single hand the lists are too short to index, so the call must leave the
    // lesson where it is.
    controller.SetTutorialStage();
    EXPECT_EQ(controller.tutorialIndex, 1);
}

}  // namespace
}  // namespace Brewline
