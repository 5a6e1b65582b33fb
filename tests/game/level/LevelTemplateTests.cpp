/*
 * Plays whole levels loaded from JSON files, from the first box moving up to the level being
 * completed or failed, and checks that the content files are already in normalised form. Build
 * loads a level and keeps pointers to its box line and controller; Tap then waits for a cup to be
 * playable and touches it, and the tests step the engine until the counter or game state changes.
 * Game state and the level index are global, so they are read from their classes and not from the
 * level.
 */
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Game.h"
#include "game/board/Coffee.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolderController.h"
#include "game/level/LevelController.h"
#include "levels/LevelManager.h"
#include "platform/base/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "save/Save.h"
#include "support/DataFolder.h"
#include "support/GameLevelFixture.h"

namespace Brewline {
namespace {

using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

class LevelTemplate : public Testing::GameLevelFixture {
protected:
    // Has to run before any other helper, since they all go through the pointers stored here.
    Platform::SceneObject& Build(const std::string& file) {
        level = &BuildLevel(file);
        boxLine = level->Find("BoxLine")->GetComponent<BoxController>();
        levelController = level->GetComponent<LevelController>();
        return *level;
    }

    // Finds the cup by its cell's path, which works only while the cup still sits in that cell.
    Coffee& Cup(int row, int column) const {
        Platform::SceneObject* cup = level->Find("Board/Cell " + std::to_string(row) + " " +
                                                 std::to_string(column) + "/Cup");
        EXPECT_NE(cup, nullptr);
        return *cup->GetComponent<Coffee>();
    }

    CoffeeBox& Box(int index) const {
        return *level->Find("Boxes/Box " + std::to_string(index))->GetComponent<CoffeeBox>();
    }

    /// Waits, as a player would, for the cup to be free and a holder slot to be open, then taps
    /// the cup where a finger would.
    void Tap(int row, int column) { Tap(Cup(row, column)); }
    void Tap(Coffee& cup) {
        // Uses the row the box line itself is wired to, so the wait looks at the same slots the
        // cup will be sent to.
        const CupHolderController& holders = *boxLine->cupHolderController;
        ASSERT_TRUE(RunUntil(
            [&] {
                return cup.coffeStage == CoffeeStates::CanMove &&
                       holders.GetFirstEmptyCupHolder() != nullptr;
            },
            5.0f))
            << cup.Object().Path() << " never became free";
        ASSERT_TRUE(TapOn(cup.Object()));
        // The stage must have changed as soon as the tap returns, with no frame in between. A
        // failed assertion leaves Tap alone, not the test that called it.
        ASSERT_EQ(cup.coffeStage, CoffeeStates::Moving) << cup.Object().Path();
    }

    ::Testing::DataFolder data;
    Platform::SceneObject* level = nullptr;
    BoxController* boxLine = nullptr;
    LevelController* levelController = nullptr;
};

// Front row free; each cup behind is freed when the one in front leaves:
//
//     row 1   Americano  Latte(h)   Americano
//     row 0   Latte      Americano  Latte        boxes: Latte, Americano
TEST_F(LevelTemplate, FixedTapOrderServesEveryCupAndCompletesTheLevel) {
    // Opened before the build so that messages from loading are captured too.
    Platform::LogCapture log;
    Build("tests/game/level/CompletableLevel.json");
    int levelChanges = 0;
    Game::OnLevelChange.Subscribe([&levelChanges] { ++levelChanges; });
    Platform::Transform& belt = level->Find("BoxLine/Belt")->GetTransform();
    const float beltStart = belt.Position().x;
    // One box move plus two frames of slack: enough for box 0 to arrive, while box 1 has not yet
    // stopped.
    Run(BoxController::kToStationSeconds + 2 * kDt);
    EXPECT_EQ(Box(0).boxState, BoxStates::Service);
    EXPECT_EQ(Box(0).animator->CurrentStateName(), "Stopped");
    EXPECT_EQ(Box(1).animator->CurrentStateName(), "Moving") << "still moving up one place";
    EXPECT_FLOAT_EQ(belt.Position().x, beltStart + BoxController::kBeltStep);
    EXPECT_EQ(levelController->coffeeCounter, 6);

    // Served cups leave their cells for the boxes: keep hold of them first.
    struct Served {
        Coffee* cup;
        int box;
    };
    std::vector<Served> served;
    // Each entry is row, column and the box expected to take the cup. The Americano at 0,1 has to
    // go third, before box 0 is full, because the last Latte stands behind it at 1,1; it therefore
    // waits in a holder slot until box 1 is served.
    for (const auto& [row, column, box] : std::vector<std::tuple<int, int, int>>{
             {0, 0, 0}, {0, 2, 0}, {0, 1, 1}, {1, 1, 0}, {1, 0, 1}, {1, 2, 1}}) {
        // The pointer is taken before the tap, while the path lookup still finds the cup.
        served.push_back({&Cup(row, column), box});
        Tap(row, column);
    }
    ASSERT_TRUE(RunUntil([&] { return levelController->coffeeCounter == 0; }, 15.0f));
    // Taken in the frame the counter reached zero, as the start of the delay measured below.
    const double lastServe = Platform::Time::Now();
    // The last serve starts the confetti but does not end the level at once; completion follows
    // after kCompleteDelay.
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_TRUE(levelController->confettiParticle->IsPlaying());
    ASSERT_TRUE(
        RunUntil([] { return Game::CurrentState() == GameStateEnum::LevelComplete; }, 3.0f));
    // The wait ends on a whole frame at both ends, hence the tolerance of two frames.
    EXPECT_NEAR(Platform::Time::Now() - lastServe, LevelController::kCompleteDelay, 2 * kDt);
    EXPECT_EQ(Trellis::LevelManager::LevelIndex, 1);
    EXPECT_EQ(levelChanges, 1);
    EXPECT_TRUE(Trellis::Save::Exists()) << "the level-end save landed";

    for (const Served& each : served) {
        // A served cup becomes a child of the model that carries the box's animator, so it moves
        // with that model.
        EXPECT_EQ(each.cup->Object().Parent(), &Box(each.box).animator->Object())
            << each.cup->Object().Path() << " rides in box " << each.box;
    }
    EXPECT_EQ(Box(0).receivedCoffee, 3);
    EXPECT_EQ(Box(1).receivedCoffee, 3);
    EXPECT_EQ(Box(0).animator->CurrentStateName(), "Packed");
    EXPECT_EQ(Box(1).animator->CurrentStateName(), "Packed");
    EXPECT_EQ(log.Count("no transition uses the trigger"), 0)
        << "the box models know every trigger";
}

TEST_F(LevelTemplate, CupsNoBoxAsksForFillTheRowAndFailTheLevel) {
    Build("tests/game/level/FailingLevel.json");
    Run(1.0f);
    // Five cups take all five open slots, and nothing leaves the row afterwards to stop the
    // countdown.
    for (int column = 0; column < 5; ++column) {
        Tap(0, column);
    }
    auto& row = *level->Find("HolderRow")->GetComponent<CupHolderController>();
    ASSERT_TRUE(RunUntil([&] { return row.isFull; }, 5.0f));
    // The 2 s limit covers the row's 1.5 s countdown with some room.
    EXPECT_TRUE(RunUntil([] { return Game::CurrentState() == GameStateEnum::LevelFail; }, 2.0f));
    EXPECT_EQ(levelController->coffeeCounter, 8);
    // Being parked in the row is not being served: box 0 has received none of the five cups.
    EXPECT_EQ(Box(0).receivedCoffee, 0);
}

// The shipped template: the board prefab with 24 cups (one cell empty), eight boxes. Read row
// by row, its cups come in the order its boxes ask for them.
TEST_F(LevelTemplate, ShippedTemplateIsWiredAndPlaysThroughInReadingOrder) {
    Build("content/prefabs/LevelTemplate.json");
    Run(1.25f);
    // The 24 cups match the eight boxes at three cups each, so nothing is left over at the end.
    EXPECT_EQ(levelController->coffeeCounter, 24);
    ASSERT_EQ(boxLine->coffeeBoxes.size(), 8U);
    EXPECT_EQ(boxLine->cupHolderController,
              level->Find("HolderRow")->GetComponent<CupHolderController>());
    for (std::size_t i = 0; i < boxLine->coffeeBoxes.size(); ++i) {
        const CoffeeBox& box = *boxLine->coffeeBoxes[i];
        // A box's queue number, its position in the list and the index of its place must agree,
        // for the line moves boxes by these.
        EXPECT_EQ(box.queueNumber, static_cast<int>(i)) << "box " << i;
        const glm::vec3 offset = box.GetTransform().Position() - boxLine->lines[i]->Position();
        EXPECT_LT(glm::length(offset), 1e-4f) << "box " << i << " stands at its queue place";
    }
    EXPECT_TRUE(boxLine->boxAtStation);

    std::vector<Coffee*> cups;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            // Leaves out only row 4, column 4, the empty cell: 25 cells less one make the 24 cups.
            if (row < 4 || column < 4) {
                cups.push_back(&Cup(row, column));
            }
        }
    }
    // Taps go out as fast as Tap allows. It holds each one back until that cup is free and a slot
    // is open, so the row can be used again and again.
    for (Coffee* cup : cups) {
        Tap(*cup);
    }
    ASSERT_TRUE(RunUntil([&] { return levelController->coffeeCounter == 0; }, 20.0f));
    EXPECT_TRUE(RunUntil([] { return Game::CurrentState() == GameStateEnum::LevelComplete; },
                         LevelController::kCompleteDelay + 0.1f));
}

// What the content tool's normalise would write must be what the files hold already.
class NormalisedContent : public Testing::GameLevelFixture,
                          public ::testing::WithParamInterface<const char*> {};

// Records what the file holds, runs OnValidate and compares. A file whose active models or links
// do not fit the kinds would be changed by the call and so fail.
TEST_P(NormalisedContent, BoxesAndCupsShowTheModelOfTheirKind) {
    Platform::SceneObject& root = BuildLevel(GetParam());
    // One flag per direct child in child order, so two snapshots differ if any model was switched
    // on or off.
    const auto activeFlags = [](const Platform::SceneObject& parent) {
        std::vector<bool> flags;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            flags.push_back(parent.Child(i).ActiveSelf());
        }
        return flags;
    };
    for (CoffeeBox* box : root.GetComponentsInChildren<CoffeeBox>(true)) {
        const std::vector<bool> before = activeFlags(*box->boxParent);
        Platform::Animator* linked = box->animator;
        box->OnValidate();
        EXPECT_EQ(activeFlags(*box->boxParent), before) << box->Object().Path();
        EXPECT_EQ(box->animator, linked) << box->Object().Path();
        // A link that is null before and after would satisfy the comparison above, so its presence
        // is checked separately.
        EXPECT_NE(linked, nullptr) << box->Object().Path();
    }
    for (Coffee* cup : root.GetComponentsInChildren<Coffee>(true)) {
        const std::vector<bool> before = activeFlags(cup->Object());
        Platform::Transform* model = cup->_currentCoffeeModel;
        cup->OnValidate();
        EXPECT_EQ(activeFlags(cup->Object()), before) << cup->Object().Path();
        EXPECT_EQ(cup->_currentCoffeeModel, model) << cup->Object().Path();
    }
}

// Each path becomes a test of its own, so a failure points to the file that needs normalising.
INSTANTIATE_TEST_SUITE_P(Files, NormalisedContent,
                         ::testing::Values("content/prefabs/CoffeeBox.json",
                                           "content/prefabs/BoxLine.json",
                                           "content/prefabs/LevelTemplate.json",
                                           "tests/game/level/CompletableLevel.json",
                                           "tests/game/level/FailingLevel.json"));

}  // namespace
}  // namespace Brewline
