/*
 * Assembles a playable box-line level out of scene objects and gives tests the calls to drive it.
 * BuildLineLevel creates the board first, then the holder row, then the box line, because each
 * step reads pointers stored by the one before. Cups are added afterwards and wired to those same
 * pointers, so AddCup needs a built level. Begin bakes the walkable mesh, after which tests
 * advance the engine by whole frames or tap a cup and wait for its arrival.
 */
#include "BoxLineWorld.h"

#include <cmath>
#include <string>

#include "game/board/Coffee.h"
#include "game/board/RewindController.h"
#include "game/boosters/HelperController.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "game/level/LevelController.h"
#include "levels/StagelessLevel.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"

namespace Brewline::Testing {
namespace {

using Platform::SceneObject;

// The station stands beside the serving spot, off the walkable pad; boxes need no mesh.
constexpr float kStationSideOffset = 2.5f;
constexpr float kCupSpeed = 8.0f;
// AddBox reads one entry per landing spot, so there must be at least BoxController::kCupsPerBox of
// them.
constexpr glm::vec3 kSpotOffsets[] = {{-0.4f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.4f, 0.5f, 0.0f}};

// Every transition has zero duration, so the state name tells at once which trigger was taken.
// "Stop" leads out of "Moving" alone, while "Moving" and "Pack" name no source state.
Platform::AnimatorController StillBoxController() {
    using Platform::AnimationClip;
    return {
        .states = {{.name = "Idle", .clip = AnimationClip::Still("Idle")},
                   {.name = "Moving", .clip = AnimationClip::Still("Moving")},
                   {.name = "Stopped", .clip = AnimationClip::Still("Stopped")},
                   {.name = "Packed", .clip = AnimationClip::Still("Packed")}},
        .transitions = {{.trigger = "Moving", .to = "Moving", .duration = 0.0f},
                        {.trigger = "Stop", .to = "Stopped", .duration = 0.0f, .from = "Moving"},
                        {.trigger = "Pack", .to = "Packed", .duration = 0.0f}}};
}

}  // namespace

BoxLineTest::~BoxLineTest() = default;

void BoxLineTest::BuildLineLevel(const std::vector<CoffeeType>& boxKinds, int holderSlots) {
    board = std::make_unique<Platform::Testing::BoardFixture>(
        engine,
        Platform::Testing::BoardLayout{.rows = 1, .columns = kColumns, .holderSlots = holderSlots});
    SceneObject& root = board->Level();
    level = &root.AddComponent<Trellis::StagelessLevel>();
    levelController = &root.AddComponent<LevelController>();
    root.AddComponent<HelperController>();
    // The row has to exist before the box line, since AddBoxLine copies holderRow into the
    // BoxController.
    AddHolderRow(holderSlots);
    AddBoxLine(boxKinds);
}

void BoxLineTest::AddHolderRow(int holderSlots) {
    SceneObject& row = *board->Level().FindChild("Holders");
    holderRow = &row.AddComponent<CupHolderController>();
    for (int i = 0; i < holderSlots; ++i) {
        holders.push_back(&board->HolderSlot(i).AddComponent<CupHolder>());
    }
    holderRow->cupHolders = holders;
}

// Fills `lines` completely before any box is made, because AddBox measures from lines.front().
// With no box kinds both loops are skipped and front() is not reached.
void BoxLineTest::AddBoxLine(const std::vector<CoffeeType>& boxKinds) {
    SceneObject& line = board->Level().CreateChild("BoxLine");
    belt = &line.CreateChild("Belt").GetTransform();
    const glm::vec3 station =
        board->ServingSpot().GetTransform().Position() + glm::vec3(kStationSideOffset, 0, 0);
    SceneObject& places = line.CreateChild("Lines");
    for (std::size_t k = 0; k < boxKinds.size(); ++k) {
        SceneObject& place = places.CreateChild("Line " + std::to_string(k));
        // Place 0 is the station itself; with a spacing of 2.5, place 1 lies at z - 2.5 and place
        // 2 at z - 5.
        place.GetTransform().SetPosition(station -
                                         glm::vec3(0, 0, kQueueSpacing * static_cast<float>(k)));
        lines.push_back(&place.GetTransform());
    }
    SceneObject& queue = line.CreateChild("Boxes");
    for (std::size_t i = 0; i < boxKinds.size(); ++i) {
        boxes.push_back(&AddBox(queue, boxKinds[i], i));
    }
    boxLine = &line.AddComponent<BoxController>();
    boxLine->coffeeBoxes = boxes;
    boxLine->lines = lines;
    boxLine->cupHolderController = holderRow;
    boxLine->coffeeDestination = &board->ServingSpot().GetTransform();
    boxLine->productionLine = belt;
}

CoffeeBox& BoxLineTest::AddBox(SceneObject& parent, CoffeeType kind, std::size_t index) {
    SceneObject& object = parent.CreateChild("Box " + std::to_string(index));
    // The index + 1 puts box 0 at z - 2.5, which is place 1, and box 1 at z - 5, which is place 2.
    // The last box therefore stands behind the last place.
    object.GetTransform().SetPosition(
        lines.front()->Position() - glm::vec3(0, 0, kQueueSpacing * static_cast<float>(index + 1)));
    auto& box = object.AddComponent<CoffeeBox>();
    box.coffeeType = kind;
    box.boxParent = &object.CreateChild("Models");
    // The model child carries the kind's name and holds both the animator and the landing spots,
    // so the spots move with the model.
    SceneObject& model = box.boxParent->CreateChild(std::string(CoffeeTypeName(kind)));
    box.animator = &model.AddComponent<Platform::Animator>(StillBoxController());
    for (int spot = 0; spot < BoxController::kCupsPerBox; ++spot) {
        SceneObject& landing = model.CreateChild("Spot " + std::to_string(spot));
        landing.GetTransform().SetLocalPosition(kSpotOffsets[spot]);
        box.coffeeSlots.push_back(&landing.GetTransform());
    }
    return box;
}

// Sets by hand the fields that tie a cup to the level. The board's cup must already carry a
// NavMeshAgent, as the result of GetComponent is dereferenced unchecked, and boxLine and holderRow
// must be set, so BuildLineLevel comes first.
Coffee& BoxLineTest::AddCup(int column, CoffeeType type) {
    SceneObject& object = board->AddCup(0, column);
    object.GetComponent<Platform::NavMeshAgent>()->SetSpeed(kCupSpeed);
    object.AddComponent<RewindController>();
    auto& cup = object.AddComponent<Coffee>();
    cup.coffeeType = type;
    // Makes the cup free from the start, without waiting for a neighbour to leave.
    cup.coffeStage = CoffeeStates::CanMove;
    cup.boxController = boxLine;
    cup.cupHolderController = holderRow;
    cup._currentCoffeeModel = &object.CreateChild(std::string(CoffeeTypeName(type))).GetTransform();
    cup._triggers = &object.CreateChild("_triggers");
    cup._triggers->SetActive(false);
    cup._rewindTriggers = &object.CreateChild("_rewindTriggers");
    cup._rewindTriggers->SetActive(false);
    return cup;
}

void BoxLineTest::Begin() {
    // A failed bake ends Begin alone; the calling test goes on unless it checks for a fatal
    // failure itself.
    ASSERT_TRUE(board->Bake());
}

void BoxLineTest::RunFrames(float seconds) {
    // Taking 1e-3 off the quotient absorbs float rounding before ceil: 30.0001 frames give 30
    // rather than 31, while 30.5 still gives 31. Zero seconds give no step.
    for (auto frame = static_cast<int>(std::ceil(seconds / kDt - 1e-3f)); frame > 0; --frame) {
        engine.Step(kDt);
    }
}

// Calls OnTap directly instead of going through a screen touch, then steps until the cup reports
// its arrival. Returns false when 3 s pass without it.
bool BoxLineTest::TapAndWaitInSlot(Coffee& cup) {
    cup.OnTap();
    return RunUntil([&cup] { return cup.atCoffeeSlot; }, 3.0f);
}

Platform::Animator& BoxLineTest::BoxAnimator(std::size_t index) const {
    return *Box(index).animator;
}

}  // namespace Brewline::Testing
