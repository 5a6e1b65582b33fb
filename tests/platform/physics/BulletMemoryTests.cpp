// Bullet's memory: what a collider takes when it switches on is kept from the moment it is built,
// a collider switched off and on again reuses blocks, and the last world gives the waiting blocks
// back.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace PhysicsTest {
namespace {

using ::testing::ElementsAre;

#if !defined(__SANITIZE_ADDRESS__)
TEST_F(PhysicsTest, ACollidersSwitchingOnAndOffTakesNoBlockBeyondWhatItsBuildKept) {
    Box("Cup", {0, 0, 0});
    Box("Far", {10, 0, 0});
    // A pair elsewhere, standing throughout, so that Bullet's own arrays (pairs, contacts) have
    // their first room and nothing freed waits for the volume below.
    Volume("First", {10, 0.5f, 0}).SetActive(true);
    ASSERT_THAT(StepAndTake(), ElementsAre("First<-Far", "Far<-First"));
    const std::size_t before = Platform::PhysicsWorld::BulletBlocks().made;

    Platform::SceneObject& volume = Volume("V", {0, 0.5f, 0});
    engine.Step(kDt);  // the world makes room in its lists for the collider built
    const std::size_t built = Platform::PhysicsWorld::BulletBlocks().made;
    EXPECT_GT(built, before) << "the build kept blocks for the volume's switch-on";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        volume.SetActive(true);
        EXPECT_THAT(StepAndTake(), ElementsAre("V<-Cup", "Cup<-V"));
        volume.SetActive(false);
        engine.Step(kDt);
        EXPECT_EQ(Platform::PhysicsWorld::BulletBlocks().made, built);
    }
}

// More pairs and contacts at once than Bullet's arrays start with: its pair array, hash tables
// and manifold list would double twice on the way.
TEST_F(PhysicsTest, ABoardsWorthOfPairsTakesNoBlockBeyondWhatTheWorldAndItsCollidersKept) {
    constexpr int kPairs = 24;
    std::vector<Platform::SceneObject*> volumes;
    for (int i = 0; i < kPairs; ++i) {
        const float x = 10.0f * static_cast<float>(i);
        Box("Cup " + std::to_string(i), {x, 0, 0});
        volumes.push_back(&Volume("V " + std::to_string(i), {x, 0.5f, 0}));
    }
    engine.Step(kDt);
    const std::size_t built = Platform::PhysicsWorld::BulletBlocks().made;
    for (Platform::SceneObject* volume : volumes) {
        volume->SetActive(true);
    }
    EXPECT_EQ(StepAndTake().size(), 2u * kPairs) << "each volume and its cup see each other";
    EXPECT_EQ(Platform::PhysicsWorld::BulletBlocks().made, built);
}
#endif

TEST(BulletMemory, TheLastWorldToGoGivesTheWaitingBlocksBack) {
    {
        Platform::Engine engine;
        Platform::SceneObject& cup = engine.CreateObject("Cup");
        cup.AddComponent<Platform::BoxCollider>();
        Platform::SceneObject& volume = engine.CreateObject("V");
        volume.AddComponent<Platform::SphereCollider>(
            Platform::SphereCollider::Def{.radius = 1.0f, .isTrigger = true});
        engine.Step(1.0f / 60.0f);
        volume.SetActive(false);
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_GT(Platform::PhysicsWorld::BulletBlocks().waiting, 0u) << "the volume's wait";
#endif
    }
    const Platform::BlockHeap::Counts counts = Platform::PhysicsWorld::BulletBlocks();
    EXPECT_EQ(counts.made, 0u) << "every Bullet object went with its world";
    EXPECT_EQ(counts.waiting, 0u);
}

}  // namespace
}  // namespace PhysicsTest
