// Meshes built on a thread of their own: to queries they stand from the call on, and the
// obstacles that changed while they were built are carved when they are swapped in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FloorWorld.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

class BackgroundBuild : public FloorWorld {
protected:
    void BuildInBackground(const NavMeshGeometry& geometry) {
        system.BuildMeshInBackground(this, geometry, settings,
                                     [this](const std::string& error) { errors.push_back(error); });
    }
    std::vector<std::string> errors;
};

TEST_F(BackgroundBuild, TheMeshStandsForTheNextQueryAndTheOldOneGoesAtOnce) {
    NavMeshGeometry small;
    small.AddBox(glm::mat4(1.0f), {0.0f, -0.1f, 0.0f}, {2.0f, 0.2f, 2.0f});
    BuildInBackground(small);
    EXPECT_EQ(PathStatus({0, 0, 0}, {0.5f, 0, 0.5f}), NavMeshPathStatus::PathComplete);
    EXPECT_NE(PathStatus({-3, 0, -3}, {3, 0, 3}), NavMeshPathStatus::PathComplete)
        << "the wide floor built before is gone";
    EXPECT_EQ(system.MeshCount(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BackgroundBuild, ObstaclesThatCameMovedOrWentDuringTheBuildAreCarvedAsTheyStandAtTheSwap) {
    auto& stays = AddObstacle({0, 0.5f, 2.0f}, NavMeshObstacleShape::Box);
    stays.SetSize({12.0f, 1.0f, 0.4f});
    auto& goes = AddObstacle({0, 0.5f, -2.0f}, NavMeshObstacleShape::Box);
    goes.SetSize({12.0f, 1.0f, 0.4f});
    BuildInBackground(FloorGeometry());
    // Before any query: the build has these two as they were.
    goes.SetEnabled(false);
    stays.GetTransform().SetPosition({0, 0.5f, 0.0f});
    auto& came = AddObstacle({-3.0f, 0.5f, -3.0f}, NavMeshObstacleShape::Box);
    came.SetSize({1.0f, 1.0f, 1.0f});
    engine.Step(1.0f / 60.0f);  // the move is seen by the Navigation phase

    EXPECT_EQ(PathStatus({0, 0, -3}, {0, 0, -1}), NavMeshPathStatus::PathComplete)
        << "the wall that went left no hole behind";
    EXPECT_EQ(PathStatus({0, 0, -1}, {0, 0, 1}), NavMeshPathStatus::PathPartial)
        << "the wall that moved blocks where it stands now";
    EXPECT_EQ(PathStatus({0, 0, 1}, {0, 0, 3}), NavMeshPathStatus::PathComplete)
        << "and not where it stood";
    EXPECT_FALSE(system.SamplePosition({-3.0f, 0, -3.0f}, {0.1f, 1.0f, 0.1f}))
        << "the obstacle that came is carved";
}

TEST_F(BackgroundBuild, AFailedBuildTellsWhyAndLeavesNoMesh) {
    BuildInBackground(NavMeshGeometry{});
    EXPECT_EQ(system.MeshCount(), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors.front().empty());
}

TEST_F(BackgroundBuild, RemovingTheMeshDropsABuildStillRunning) {
    BuildInBackground(FloorGeometry());
    system.RemoveMesh(this);
    EXPECT_EQ(system.MeshCount(), 0u);
    BuildInBackground(FloorGeometry());
    system.RemoveAllNavMeshData();
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(system.MeshCount(), 0u);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace Platform
