/*
 * Checks that cups on a board find a way to the holder slots when one is open and none when their
 * neighbours shut them in. Each cup has an obstacle that cuts a hole in the navigation mesh and an
 * agent that can walk on that mesh. A typical test places cups, bakes the surface, turns one cup
 * from obstacle to walker with SetOff and then reads the shared path its agent fills. Later tests
 * remove, rebuild or refuse the mesh and check what agents and obstacle counts show afterwards.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/SceneObject.h"
#include "support/BoardFixture.h"

namespace Platform {
namespace {

using Testing::BoardFixture;
constexpr float kDt = 1.0f / 60.0f;

class BoardNavigation : public ::testing::Test {
protected:
    // What a cup does as it sets off: its own hole closes, its agent goes on the mesh.
    NavMeshAgent& SetOff(int row, int column) {
        SceneObject& cup = board.Cup(row, column);
        // The hole closes before the agent goes on, because an agent standing in its own hole
        // finds no mesh under it. Both components are used unchecked, so the cup must already have
        // been added.
        cup.GetComponent<NavMeshObstacle>()->SetEnabled(false);
        auto& agent = *cup.GetComponent<NavMeshAgent>();
        agent.SetEnabled(true);
        return agent;
    }

    glm::vec3 SlotPosition(int index) const {
        return board.HolderSlot(index).GetTransform().Position();
    }

    // The board is built from the engine, so the engine must be declared first; it is then also
    // destroyed last.
    Engine engine;
    BoardFixture board{engine};
    // Every query overwrites this one path, so a test checks a result before it asks again.
    NavMeshPath path;
};

TEST_F(BoardNavigation, EdgeCupHasACompletePathToAHolderSlot) {
    board.FillBoard();
    ASSERT_TRUE(board.Bake());
    auto& agent = SetOff(0, 2);
    ASSERT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.CalculatePath(SlotPosition(0), path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    // The status alone does not say where the route ends; the last corner does.
    EXPECT_LT(glm::distance(path.Corners().back(), SlotPosition(0)), 0.1f);
}

// Only the agent is switched on here. The cup's obstacle still carves, so there is no mesh at its
// feet and the query fails.
TEST_F(BoardNavigation, CupStandingInItsOwnHoleIsOffTheMesh) {
    board.FillBoard();
    ASSERT_TRUE(board.Bake());
    auto& agent = *board.Cup(0, 2).GetComponent<NavMeshAgent>();
    agent.SetEnabled(true);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.CalculatePath(SlotPosition(0), path));
}

TEST_F(BoardNavigation, InnerCupOfAFullBoardHasNoCompletePath) {
    board.FillBoard();
    ASSERT_TRUE(board.Bake());
    auto& agent = SetOff(1, 2);
    const bool found = agent.CalculatePath(SlotPosition(2), path);
    // Being shut in may show as a failed query or as a path that stops short; both count. The
    // status is read only when a path was found.
    EXPECT_TRUE(!found || path.Status() == NavMeshPathStatus::PathPartial);
}

// Only the four neighbours stand, so the widened holes alone must close the diagonal gaps.
struct NeighbourCase {
    const char* name;
    int row;
    int column;
};

// GoogleTest finds this overload by its argument type and prints the name in place of the struct's
// raw bytes.
void PrintTo(const NeighbourCase& c, std::ostream* out) {
    *out << c.name;
}

// The cells that share a side with (1, 2), the cup in the middle.
constexpr NeighbourCase kNeighbours[] = {
    {"front", 0, 2}, {"back", 2, 2}, {"left", 1, 1}, {"right", 1, 3}};

class FourNeighbours : public BoardNavigation, public ::testing::WithParamInterface<NeighbourCase> {
protected:
    // A failed bake here is fatal, so GoogleTest skips the test body instead of running it without
    // a mesh.
    void SetUp() override {
        board.AddCup(1, 2);
        for (const NeighbourCase& n : kNeighbours) {
            board.AddCup(n.row, n.column);
        }
        ASSERT_TRUE(board.Bake());
    }
};

TEST_P(FourNeighbours, BoxInTheCupUntilOneOfThemLeaves) {
    auto& agent = SetOff(1, 2);
    ASSERT_TRUE(agent.IsOnNavMesh());
    const bool found = agent.CalculatePath(SlotPosition(0), path);
    EXPECT_TRUE(!found || path.Status() == NavMeshPathStatus::PathPartial);

    // Only the neighbour's obstacle goes off, not its agent on, so the closed hole alone has to
    // open the way.
    board.Cup(GetParam().row, GetParam().column).GetComponent<NavMeshObstacle>()->SetEnabled(false);
    engine.Step(kDt);
    EXPECT_TRUE(agent.CalculatePath(SlotPosition(0), path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
}

INSTANTIATE_TEST_SUITE_P(Board, FourNeighbours, ::testing::ValuesIn(kNeighbours));

TEST_F(BoardNavigation, NeighbourLeavingOpensTheWayForAQueryInTheSameFrame) {
    board.FillBoard();
    ASSERT_TRUE(board.Bake());
    auto& inner = SetOff(1, 2);
    SetOff(0, 2);  // the front neighbour sets off: its hole closes
    // No step lies between the front cup setting off and this query, so the query itself must see
    // the changed carving.
    EXPECT_TRUE(inner.CalculatePath(SlotPosition(4), path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
}

TEST_F(BoardNavigation, CupWalksToItsSlotStopsThereAndHolds) {
    board.FillBoard();
    ASSERT_TRUE(board.Bake());
    auto& agent = SetOff(0, 0);
    ASSERT_TRUE(agent.CalculatePath(SlotPosition(3), path));
    ASSERT_TRUE(agent.SetPath(path));
    int frames = 0;
    // Arrival needs a settled path, a place on the mesh and a remaining distance within the
    // stopping distance. The cap of 600 frames is ten seconds, and reaching it counts as a failure
    // below.
    while (!(!agent.PathPending() && agent.IsOnNavMesh() &&
             agent.RemainingDistance() <= agent.StoppingDistance()) &&
           frames < 600) {
        engine.Step(kDt);
        ++frames;
    }
    ASSERT_LT(frames, 600);
    const glm::vec3 arrived = agent.GetTransform().Position();
    EXPECT_LE(glm::distance(arrived, SlotPosition(3)), agent.StoppingDistance() + 0.05f);
    // It walked off its own cell and stayed on the mesh, past its standing neighbours.
    EXPECT_GT(frames, 20);
    // One more second of frames; the position is then compared exactly, so even a slight drift
    // fails.
    for (int i = 0; i < 60; ++i) {
        engine.Step(kDt);
    }
    EXPECT_EQ(agent.GetTransform().Position(), arrived);
    EXPECT_LE(agent.RemainingDistance(), agent.StoppingDistance());
}

TEST_F(BoardNavigation, ServingSpotIsReachedOverTheBridge) {
    // The bake comes before the cup, so a cup added later must work on a mesh that already stands.
    ASSERT_TRUE(board.Bake());
    board.AddCup(0, 4);
    auto& agent = SetOff(0, 4);
    EXPECT_TRUE(agent.CalculatePath(board.ServingSpot().GetTransform().Position(), path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
}

TEST_F(BoardNavigation, RemovingAllMeshDataFailsEveryPathUntilTheNextBake) {
    board.FillBoard();
    ASSERT_TRUE(board.Bake());
    std::vector<NavMeshAgent*> leaving;
    for (int column = 0; column < board.Layout().columns; ++column) {
        leaving.push_back(&SetOff(0, column));
        // The column doubles as the slot index, so the layout needs at least as many slots as
        // columns.
        ASSERT_TRUE(leaving.back()->CalculatePath(SlotPosition(column), path));
    }
    NavMeshSurface::RemoveAllNavMeshData();
    engine.Step(kDt);
    for (NavMeshAgent* agent : leaving) {
        EXPECT_FALSE(agent->IsOnNavMesh());
        for (int slot = 0; slot < board.Layout().holderSlots; ++slot) {
            EXPECT_FALSE(agent->CalculatePath(SlotPosition(slot), path));
            // A failed query must also reset the status, or the complete path found earlier would
            // still be read.
            EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
        }
    }
    ASSERT_TRUE(board.Bake());
    for (NavMeshAgent* agent : leaving) {
        // Nobody switched the agents on again: the new mesh alone puts them back.
        EXPECT_TRUE(agent->IsOnNavMesh());
        EXPECT_TRUE(agent->CalculatePath(SlotPosition(0), path));
    }
}

TEST_F(BoardNavigation, SurfaceBuildsOnlyOnWalkableGroundAsItIsAtTheCall) {
    board.FillBoard();
    // Four ground pieces of 12 triangles; the cups' tap colliders are not walkable.
    EXPECT_EQ(board.Surface().CollectGeometry().triangles.size(), 4u * 12u * 3u);

    // An inactive piece of ground is left out of the bake, which leaves a gap before the serving
    // spot.
    board.Level().FindChild("Bridge")->SetActive(false);
    ASSERT_TRUE(board.Bake());
    auto& agent = SetOff(0, 2);
    const glm::vec3 serving = board.ServingSpot().GetTransform().Position();
    const bool found = agent.CalculatePath(serving, path);
    EXPECT_TRUE(!found || path.Status() == NavMeshPathStatus::PathPartial);

    board.Level().FindChild("Bridge")->SetActive(true);
    ASSERT_TRUE(board.Bake());
    // The second bake replaces the surface's first mesh instead of adding another.
    EXPECT_EQ(engine.GetSystem<NavigationSystem>().MeshCount(), 1u);
    EXPECT_TRUE(agent.CalculatePath(serving, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
}

// A cup served and destroyed stops carving at the end of its frame; an unloaded level takes its
// mesh and every obstacle with it.
TEST_F(BoardNavigation, DestroyedCupsAndLevelsLeaveNothingBehind) {
    board.AddCup(1, 2);
    for (const NeighbourCase& n : kNeighbours) {
        board.AddCup(n.row, n.column);
    }
    ASSERT_TRUE(board.Bake());
    auto& agent = SetOff(1, 2);
    engine.Destroy(board.Cup(0, 2));  // still carving until the frame ends
    const bool foundBefore = agent.CalculatePath(SlotPosition(2), path);
    EXPECT_TRUE(!foundBefore || path.Status() == NavMeshPathStatus::PathPartial);
    engine.Step(kDt);
    EXPECT_TRUE(agent.CalculatePath(SlotPosition(2), path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);

    auto& system = engine.GetSystem<NavigationSystem>();
    // Five cups were placed; the middle one stopped carving when it set off and the front one is
    // destroyed, which leaves three.
    EXPECT_EQ(system.CarvedObstacleCount(), 3u);
    engine.Destroy(board.Level());
    engine.Step(kDt);
    EXPECT_EQ(system.MeshCount(), 0u);
    EXPECT_EQ(system.CarvedObstacleCount(), 0u);
}

TEST_F(BoardNavigation, DisablingTheSurfaceRemovesItsMesh) {
    board.AddCup(0, 2);
    ASSERT_TRUE(board.Bake());
    auto& agent = SetOff(0, 2);
    ASSERT_TRUE(agent.IsOnNavMesh());
    board.Surface().SetEnabled(false);
    // There is no step after the switch, so the mesh must go at once.
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.CalculatePath(SlotPosition(0), path));
}

TEST_F(BoardNavigation, FailedBuildsSayWhichSurfaceAndWhy) {
    LogCapture log;
    NavMeshBuildSettings bad = BoardFixture::kSettings;
    bad.cellSize = -1.0f;
    board.Surface().SetBuildSettings(bad);
    EXPECT_FALSE(board.Bake());
    EXPECT_EQ(log.Count("NavMeshSurface on 'Level'"), 1);
    EXPECT_EQ(log.Count("cell size"), 1);

    // Good settings are restored first, so the second failure can only come from the disabled
    // surface.
    board.Surface().SetBuildSettings(BoardFixture::kSettings);
    board.Surface().SetEnabled(false);
    EXPECT_FALSE(board.Bake());
    EXPECT_EQ(log.Count("disabled or inactive"), 1);
    EXPECT_EQ(engine.GetSystem<NavigationSystem>().MeshCount(), 0u);
}

}  // namespace
}  // namespace Platform
