/*
 * Checks when a level's navigation mesh appears: building the level removes the meshes already
 * there, and one new bake follows after a delay counted in scaled time.
 */
#include <gtest/gtest.h>

#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "support/GameLevelFixture.h"

namespace Brewline {
namespace {

using NavMeshBakerTest = Testing::GameLevelFixture;

TEST_F(NavMeshBakerTest, ClearsEveryMeshAtCreationAndBakesItsOwnAQuarterSecondLater) {
    Platform::SceneObject& old = engine.CreateObject("Old floor");
    old.AddComponent<Platform::BoxCollider>(
        Platform::BoxCollider::Def{.size = {4.0f, 0.2f, 4.0f}, .walkable = true});
    // A mesh from outside the level has to exist first, or the zero count after the build would
    // prove nothing.
    ASSERT_TRUE(old.AddComponent<Platform::NavMeshSurface>().BuildNavMesh());
    auto& navigation = engine.GetSystem<Platform::NavigationSystem>();
    ASSERT_EQ(navigation.MeshCount(), 1u);

    BuildLevel("tests/game/board/BoardLevel.json");
    EXPECT_EQ(navigation.MeshCount(), 0u) << "the mesh built before is gone at once";
    // 0.2 s falls short of the 0.25 s delay; the next 0.1 s brings the total to 0.3 s, past it.
    Run(0.2f);
    EXPECT_EQ(navigation.MeshCount(), 0u);
    Run(0.1f);
    EXPECT_EQ(navigation.MeshCount(), 1u);
}

TEST_F(NavMeshBakerTest, BakeWaitsWhileTimeStands) {
    BuildLevel("tests/game/board/BoardLevel.json");
    Platform::Time::SetTimeScale(0.0f);
    Run(1.0f);
    EXPECT_EQ(engine.GetSystem<Platform::NavigationSystem>().MeshCount(), 0u);
    // The second spent at scale 0 counts for nothing, so the 0.3 s from here must cover the whole
    // delay.
    Platform::Time::SetTimeScale(1.0f);
    Run(0.3f);
    EXPECT_EQ(engine.GetSystem<Platform::NavigationSystem>().MeshCount(), 1u);
}

}  // namespace
}  // namespace Brewline
