/*
 * Checks that a tap finds the first collider along a ray and passes the tap on to the behaviours
 * of its object, which write it to the log. Taps may start from a ray, a world point or a screen
 * point. With a tap camera set, that camera turns the screen or world point into the ray, so the
 * answer depends on its position.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace PhysicsTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TapTest = PhysicsTest;

TEST_F(TapTest, RayHitsTheNearestEnabledColliderAndMissesDisabledOnes) {
    Platform::SceneObject& near = Box("Near", {0, 0, 2});
    Box("Far", {0, 0, 5});
    const Platform::Ray ray{{0, 0, -10}, {0, 0, 1}};

    const auto hit = World().Raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->Object(), &near);
    EXPECT_NEAR(hit->distance, 11.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    World().PickTap(ray);
    EXPECT_THAT(log, ElementsAre("tap:Near"));

    // The log gathers lines until it is cleared, and ElementsAre compares the whole of it.
    log.clear();
    near.GetComponent<Platform::BoxCollider>()->SetEnabled(false);
    World().PickTap(ray);
    EXPECT_THAT(log, ElementsAre("tap:Far")) << "a disabled collider is never hit";

    log.clear();
    EXPECT_EQ(World().PickTap(Platform::Ray{{0, 0, -10}, {0, 0, -1}}), nullptr);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(TapTest, TapAtAWorldPointReachesEveryBehaviourOfTheObjectTriggersIncluded) {
    Platform::SceneObject& bomb = Volume("Bomb", {3, 0, 0});
    // This recorder comes on top of the one Volume already gives the bomb, so a single tap is
    // logged twice.
    bomb.AddComponent<Recorder>(log);
    bomb.SetActive(true);
    Box("Floor", {3, -1, 0});

    Platform::Collider* tapped = World().TapAt({3, 0, 0});
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ(&tapped->Object(), &bomb);
    EXPECT_THAT(log, ElementsAre("tap:Bomb", "tap:Bomb"));
    EXPECT_FALSE(World().Raycast({{3, 10, 0}, {0, -1, 0}}, 100.0f, false)->collider->IsTrigger());
}

TEST_F(TapTest, RaysSeeObjectsMovedSinceTheLastStep) {
    Platform::SceneObject& cup = Box("Cup", {0, 0, 0});
    engine.Step(kDt);
    cup.GetTransform().SetPosition({7, 0, 0});
    // No step has run since the move, so the tap itself must bring the cup's collider up to date.
    EXPECT_EQ(World().TapAt({0, 0, 0}), nullptr);
    EXPECT_NE(World().TapAt({7, 0, 0}), nullptr);
}

class FixedCamera : public Platform::RayCamera {
public:
    Platform::Ray ScreenPointToRay(const glm::vec2& screen) const override {
        // Screen point (200, 300) becomes a ray straight down from (2, 10, 3), right above the
        // cup.
        return {{screen.x / 100.0f, 10.0f, screen.y / 100.0f}, {0, -1, 0}};
    }
    Platform::Ray RayThroughWorldPoint(const glm::vec3& world) const override {
        // The direction is not normalized: for (2, 0, 3) it is (2, -10, 13), and half of it leads
        // from the camera to (1, 5, -3.5), the place of Blocker.
        return {{0, 10, -10}, world - glm::vec3(0, 10, -10)};
    }
};

TEST_F(TapTest, TapCameraTurnsScreenAndWorldPointsIntoRays) {
    Box("Cup", {2, 0, 3});
    Box("Blocker", {1, 5, -3.5f});  // on the slanted line from the camera to the cup
    FixedCamera camera;
    EXPECT_EQ(World().TapScreenPoint({200, 300}), nullptr) << "no camera yet";

    World().SetTapCamera(&camera);
    EXPECT_THAT(World().TapScreenPoint({200, 300})->Object().Name(), "Cup");
    EXPECT_THAT(World().TapAt({2, 0, 3})->Object().Name(), "Blocker");
    // The camera is a local that ends with this function while the fixture lives on, so the world
    // must not be left pointing at it.
    World().SetTapCamera(nullptr);
}

}  // namespace
}  // namespace PhysicsTest
