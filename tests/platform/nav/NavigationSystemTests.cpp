#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FloorWorld.h"
#include "platform/nav/DetourMemory.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

TEST_F(FloorWorld, OpenFloorGivesStraightCompletePath) {
    EXPECT_TRUE(system.CalculatePath({-3, 0, -3}, {3, 0, 3}, kSearch, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    ASSERT_EQ(path.Corners().size(), 2u);
    EXPECT_NEAR(path.Corners().back().x, 3.0f, 0.05f);
    EXPECT_NEAR(path.Corners().back().z, 3.0f, 0.05f);
    EXPECT_NEAR(path.Length(), std::sqrt(72.0f), 0.1f);
}

TEST_F(FloorWorld, WallsKeepTheAgentRadiusAway) {
    // The floor ends at x = 5; the agent's centre may come no nearer than 0.4 m.
    ASSERT_TRUE(system.CalculatePath({0, 0, 0}, {4.9f, 0, 0}, kSearch, path));
    EXPECT_LE(path.Corners().back().x, 4.61f);
    EXPECT_GE(path.Corners().back().x, 4.5f);
}

TEST_F(FloorWorld, RingOfObstaclesMakesPathPartialEndingInsideTheRing) {
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 0.785398f;
        AddObstacle({1.2f * std::cos(angle), 0.0f, 1.2f * std::sin(angle)},
                    NavMeshObstacleShape::Cylinder)
            .SetRadius(0.3f);
    }
    EXPECT_TRUE(system.CalculatePath({0, 0, 0}, {4, 0, 0}, kSearch, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(glm::length(path.Corners().back()), 1.2f);
}

TEST_F(FloorWorld, CarvedHolesAreWidenedByTheAgentRadius) {
    // Two boxes leave a 0.6 m gap at x = 0: wide enough for a point, too narrow for a 0.8 m agent.
    auto& left = AddObstacle({-2.8f, 0.5f, 0.0f}, NavMeshObstacleShape::Box);
    auto& right = AddObstacle({2.8f, 0.5f, 0.0f}, NavMeshObstacleShape::Box);
    left.SetSize({5.0f, 1.0f, 1.0f});
    right.SetSize({5.0f, 1.0f, 1.0f});
    EXPECT_NE(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathComplete);

    // Apart by 1.4 m, the agent fits (1.4 - 2 * 0.4 = 0.6 m of room for its centre).
    right.GetTransform().SetPosition({3.2f, 0.5f, 0.0f});
    left.GetTransform().SetPosition({-3.2f, 0.5f, 0.0f});
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathComplete);
}

TEST_F(FloorWorld, BoxObstacleTurnsWithItsObject) {
    // A 7 m wall along x: the way from -z to +z goes round its end; turned by 90° it lies along
    // z, the same way is straight and the way across x goes round instead.
    auto& wall = AddObstacle({0, 0.5f, 0}, NavMeshObstacleShape::Box);
    wall.SetSize({7.0f, 1.0f, 0.4f});
    EXPECT_EQ(PathStatus({-2, 0, -3}, {-2, 0, 3}), NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.Length(), 6.5f);
    EXPECT_NEAR(PathLength({-3, 0, 2}, {3, 0, 2}), 6.0f, 0.1f);

    wall.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    engine.Step(1.0f / 60.0f);
    EXPECT_NEAR(PathLength({-2, 0, -3}, {-2, 0, 3}), 6.0f, 0.1f);
    EXPECT_GT(PathLength({-3, 0, 2}, {3, 0, 2}), 6.5f);
}

// Obstacles at rest are skipped by their change stamps: a move of an ancestor, after frames at
// rest, must still carve the obstacle where it stands now.
TEST_F(FloorWorld, AnObstacleMovedByItsParentAfterFramesAtRestIsCarvedWhereItStands) {
    SceneObject& parent = engine.CreateObject("Parent");
    auto& wall = AddObstacle({0, 0.5f, 0}, NavMeshObstacleShape::Box);
    wall.Object().SetParent(&parent);
    wall.SetSize({12.0f, 1.0f, 0.4f});
    for (int frame = 0; frame < 3; ++frame) {
        engine.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathPartial);

    parent.GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathComplete);

    engine.Step(1.0f / 60.0f);
    parent.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathPartial);
}

TEST_F(FloorWorld, DisablingAnObstacleReopensTheWayForTheNextQuery) {
    auto& wall = AddObstacle({0, 0.5f, 0}, NavMeshObstacleShape::Box);
    wall.SetSize({12.0f, 1.0f, 0.4f});
    EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathPartial);
    wall.SetEnabled(false);
    EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathComplete);
    wall.Object().SetActive(true);
    wall.SetEnabled(true);
    EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathPartial);
    wall.Object().SetActive(false);
    EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathComplete);
}

#if !defined(__SANITIZE_ADDRESS__)
// Each carve rebuilds the tiles under the wall, the new tile made before the old one goes.
TEST_F(FloorWorld, CarvingTheSameWallAgainAndAgainTakesNoNewBlock) {
    auto& wall = AddObstacle({0, 0.5f, 0}, NavMeshObstacleShape::Box);
    wall.SetSize({12.0f, 1.0f, 0.4f});
    auto carveAndOpen = [&] {
        wall.SetEnabled(true);
        EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathPartial);
        wall.SetEnabled(false);
        EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathComplete);
    };
    carveAndOpen();
    const std::size_t made = DetourMemory::Blocks().made;
    for (int round = 0; round < 3; ++round) {
        carveAndOpen();
    }
    EXPECT_EQ(DetourMemory::Blocks().made, made);
}
#endif

TEST_F(FloorWorld, ManyObstacleChangesInOneFrameAllCarve) {
    // More changes than the cache queues between two updates.
    for (int i = 0; i < 100; ++i) {
        AddObstacle({-4.5f + 0.09f * static_cast<float>(i), 0.5f, 0.0f},
                    NavMeshObstacleShape::Cylinder)
            .SetRadius(0.1f);
    }
    EXPECT_EQ(system.CarvedObstacleCount(), 100u);
    EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathPartial);
}

TEST_F(FloorWorld, ObstaclesEnabledBeforeABuildAreCarvedIntoIt) {
    auto& wall = AddObstacle({0, 0.5f, 0}, NavMeshObstacleShape::Box);
    wall.SetSize({12.0f, 1.0f, 0.4f});
    ASSERT_TRUE(Build(FloorGeometry()));
    EXPECT_EQ(system.MeshCount(), 1u);
    EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, 3}), NavMeshPathStatus::PathPartial);
}

TEST_F(FloorWorld, SeparateFloorsGivePartialPath) {
    NavMeshGeometry islands;
    islands.AddBox(glm::mat4(1.0f), {-3.0f, -0.1f, 0.0f}, {3.0f, 0.2f, 3.0f});
    islands.AddBox(glm::mat4(1.0f), {3.0f, -0.1f, 0.0f}, {3.0f, 0.2f, 3.0f});
    ASSERT_TRUE(Build(islands));
    EXPECT_EQ(PathStatus({-3, 0, 0}, {3, 0, 0}), NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.Corners().back().x, -1.5f);
}

TEST_F(FloorWorld, WithoutMeshEveryQueryFails) {
    system.RemoveAllNavMeshData();
    EXPECT_FALSE(system.CalculatePath({0, 0, 0}, {1, 0, 1}, kSearch, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.Corners().empty());
    EXPECT_FALSE(system.SamplePosition({0, 0, 0}, kSearch));
}

TEST_F(FloorWorld, TargetOffTheMeshIsNotFound) {
    EXPECT_FALSE(system.CalculatePath({0, 0, 0}, {20, 0, 0}, kSearch, path));
    EXPECT_FALSE(system.CalculatePath({0, 0, 0}, {0, 5, 0}, kSearch, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
}

struct BadSettingsCase {
    const char* name;
    NavMeshBuildSettings settings;
    const char* mentions;
};

void PrintTo(const BadSettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class BadSettings : public ::testing::TestWithParam<BadSettingsCase> {};

TEST_P(BadSettings, FailWithAReasonAndLeaveNoMesh) {
    Engine engine;
    auto& system = engine.GetSystem<NavigationSystem>();
    NavMeshGeometry floor;
    floor.AddBox(glm::mat4(1.0f), {0, -0.1f, 0}, {4, 0.2f, 4});
    std::string error;
    ASSERT_TRUE(system.BuildMesh(this, floor, {}, error));
    EXPECT_FALSE(system.BuildMesh(this, floor, GetParam().settings, error));
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
    EXPECT_EQ(system.MeshCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, BadSettings,
    ::testing::Values(BadSettingsCase{"zero cell", {.cellSize = 0.0f}, "cell size"},
                      BadSettingsCase{"nan cell", {.cellSize = std::nanf("")}, "cell size"},
                      BadSettingsCase{"negative radius", {.agentRadius = -1.0f}, "agent radius"},
                      BadSettingsCase{
                          "radius of 200 cells", {.agentRadius = 20.0f}, "agent radius"},
                      BadSettingsCase{"flat agent", {.agentHeight = 0.0f}, "agent height"},
                      BadSettingsCase{"vertical slope", {.maxSlope = 90.0f}, "slope"},
                      BadSettingsCase{"negative step", {.stepHeight = -0.1f}, "step height"}));

// A failed build also drops the mesh its owner built before.
TEST_F(FloorWorld, NothingWalkableFailsToBuild) {
    ASSERT_NE(system.FindMesh(this), nullptr);
    std::string error;
    EXPECT_FALSE(system.BuildMesh(this, NavMeshGeometry{}, settings, error));
    EXPECT_NE(error.find("no walkable geometry"), std::string::npos) << error;
    EXPECT_EQ(system.FindMesh(this), nullptr);
    EXPECT_FALSE(system.SamplePosition({0, 0, 0}, kSearch));
}

// A wall's top is walkable but narrower than an agent: the mesh builds, with nowhere to stand.
TEST(NavigationBuild, AWallTooNarrowForAnAgentBuildsAMeshWithNowhereToStand) {
    Engine engine;
    auto& system = engine.GetSystem<NavigationSystem>();
    NavMeshGeometry wall;
    wall.AddBox(glm::mat4(1.0f), {0, 1.5f, 0}, {0.1f, 3.0f, 3.0f});
    std::string error;
    EXPECT_TRUE(system.BuildMesh(&engine, wall, {}, error)) << error;
    EXPECT_EQ(system.MeshCount(), 1u);
    EXPECT_FALSE(system.SamplePosition({0, 3, 0}, {2, 2, 2}));
    NavMeshPath path;
    EXPECT_FALSE(system.CalculatePath({0, 3, -1}, {0, 3, 1}, {2, 2, 2}, path));
}

// A straight corridor 600 tiles long (a tile is 48 cells): its only way crosses at least one
// polygon a tile, more than one query holds. The part a query holds is no way to the far end.
TEST(NavigationLongWay, AWayLongerThanAQueryHoldsIsPartialAndEndsWhereTheHeldPartEnds) {
    constexpr float kCell = 0.1f;
    constexpr float kLength = 600.0f * 48.0f * kCell;
    Engine engine;
    auto& system = engine.GetSystem<NavigationSystem>();
    NavMeshGeometry corridor;
    corridor.AddBox(glm::mat4(1.0f), {0.0f, -0.1f, 0.0f}, {kLength, 0.2f, 1.2f});
    std::string error;
    ASSERT_TRUE(system.BuildMesh(
        &engine, corridor, {.agentRadius = 0.4f, .agentHeight = 1.0f, .cellSize = kCell}, error))
        << error;
    const glm::vec3 start{-kLength / 2.0f + 1.0f, 0.0f, 0.0f};
    const glm::vec3 farEnd{kLength / 2.0f - 1.0f, 0.0f, 0.0f};
    const glm::vec3 search{0.5f, 1.0f, 0.5f};
    NavMeshPath path;

    ASSERT_TRUE(system.CalculatePath(start, start + glm::vec3(50.0f, 0.0f, 0.0f), search, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete) << "a near end is in reach";

    ASSERT_TRUE(system.CalculatePath(start, farEnd, search, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.Corners().empty());
    EXPECT_LT(path.Corners().back().x, farEnd.x - 100.0f)
        << "the path ends where the held part ends";
}

}  // namespace
}  // namespace Platform
