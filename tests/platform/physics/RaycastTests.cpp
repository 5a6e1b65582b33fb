/*
 * Casts rays into a physics world and checks which collider comes back and where it was struck.
 * The expected distances follow from boxes whose faces lie half a unit from their position.
 * Queries here run without an engine step after a change, so they must see colliders and
 * transforms as they are now.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace PhysicsTest {
namespace {

using RaycastTest = PhysicsTest;

TEST_F(RaycastTest, RayHitsTheNearestEnabledColliderAndMissesDisabledOnes) {
    Platform::SceneObject& near = Box("Near", {0, 0, 2});
    Box("Far", {0, 0, 5});
    const Platform::Ray ray{{0, 0, -10}, {0, 0, 1}};

    const auto hit = World().Raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->Object(), &near);
    // Near sits at z 2, so its front face is at 1.5, which is 11.5 from the start at -10.
    EXPECT_NEAR(hit->distance, 11.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    near.GetComponent<Platform::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(World().Raycast(ray)->collider->Object().Name(), "Far")
        << "a disabled collider is never hit";
    EXPECT_FALSE(World().Raycast({{0, 0, -10}, {0, 0, -1}}).has_value());
    EXPECT_FALSE(World().Raycast(ray, 10.0f).has_value()) << "the far box is 14.5 away";
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheCallerLeavesThemOut) {
    Platform::SceneObject& bomb = Volume("Bomb", {3, 0, 0});
    bomb.SetActive(true);
    Box("Floor", {3, -1, 0});
    const Platform::Ray down{{3, 10, 0}, {0, -1, 0}};

    EXPECT_EQ(World().Raycast(down)->collider->Object().Name(), "Bomb");
    // With false as the last argument the ray passes through the bomb and reaches the floor below
    // it.
    EXPECT_EQ(World().Raycast(down, 100.0f, false)->collider->Object().Name(), "Floor");
}

TEST_F(RaycastTest, RaysSeeObjectsMovedSinceTheLastStep) {
    Platform::SceneObject& cup = Box("Cup", {0, 0, 0});
    engine.Step(kDt);
    cup.GetTransform().SetPosition({7, 0, 0});
    EXPECT_FALSE(World().Raycast({{0, 10, 0}, {0, -1, 0}}).has_value());
    EXPECT_TRUE(World().Raycast({{7, 10, 0}, {0, -1, 0}}).has_value());
}

}  // namespace
}  // namespace PhysicsTest
