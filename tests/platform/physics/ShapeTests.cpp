/*
 * Checks how a collider's own dimensions become a shape in world space, and that the world's
 * queries follow when those dimensions change. The first test hangs a box, a sphere and a capsule
 * on one child of an unevenly scaled parent, then turns the child. The second resizes and shifts a
 * box between raycasts, with no engine step.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"

namespace PhysicsTest {
namespace {

using ShapeTest = PhysicsTest;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-4f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(ShapeTest, WorldShapesApplyScaleRotationAndCentre) {
    Platform::SceneObject& parent = engine.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 3, 4});
    Platform::SceneObject& child = parent.CreateChild("Child");

    // With scale (2, 3, 4) the centre moves up by 1 * 3, and the half sizes are 1 * 2 / 2, 2 * 3 /
    // 2 and 1 * 4 / 2. The negative size must not give a negative extent.
    auto& box = child.AddComponent<Platform::BoxCollider>(
        Platform::BoxCollider::Def{.center = {0, 1, 0}, .size = {1, -2, 1}, .walkable = true});
    const Platform::WorldShape boxShape = box.GetWorldShape();
    ExpectNear(boxShape.center, {10, 3, 0}, "box centre scales with the object");
    ExpectNear(boxShape.halfExtents, {1, 3, 2}, "box half size, magnitude of the size");
    EXPECT_TRUE(box.IsWalkable());

    auto& sphere =
        child.AddComponent<Platform::SphereCollider>(Platform::SphereCollider::Def{.radius = 0.5f});
    EXPECT_FLOAT_EQ(sphere.GetWorldShape().radius, 2.0f) << "largest axis of the scale";

    auto& capsule = child.AddComponent<Platform::CapsuleCollider>(
        Platform::CapsuleCollider::Def{.radius = 0.5f, .height = 1.0f});
    const Platform::WorldShape capsuleShape = capsule.GetWorldShape();
    // The radius is 0.5 * 4 = 2. The height is 1 * 3 = 3, less than the two radii, so it becomes
    // 4.
    EXPECT_FLOAT_EQ(capsuleShape.radius, 2.0f) << "larger of x and z";
    EXPECT_FLOAT_EQ(capsuleShape.height, 4.0f) << "3 from the scale, raised to two radii";

    // The scale stays with the child's own axes: local y keeps its factor 3 after the turn instead
    // of taking the parent's 2 along x.
    child.GetTransform().SetLocalEulerAngles({0, 0, 90});  // x turns onto y
    const Platform::Bounds bounds = box.WorldBounds();
    // Local y (half 3 in world units) now lies along world -x.
    ExpectNear(bounds.Extents(), {3, 1, 2}, "bounds of the turned box");
    const auto corners = box.GetWorldShape().BoxCorners();
    // Corners lie exactly on the bounds, so they are pulled a thousandth of the way inwards to
    // keep rounding from failing the check.
    for (const glm::vec3& corner : corners) {
        EXPECT_TRUE(bounds.Contains(corner + (bounds.Center() - corner) * 1e-3f));
    }
    const auto [bottom, top] = capsule.GetWorldShape().CapsuleSegment();
    EXPECT_NEAR(glm::distance(bottom, top), 0.0f, 1e-5f)
        << "a capsule as short as its radii is a sphere";
}

TEST_F(ShapeTest, ChangedDimensionsReachTheWorld) {
    auto& box = engine.CreateObject("Box").AddComponent<Platform::BoxCollider>();
    const Platform::Ray down{{3, 10, 0}, {0, -1, 0}};
    EXPECT_FALSE(World().Raycast(down).has_value());
    // A width of 7 reaches x = 3.5, past the ray at x = 3.
    box.SetSize({7, 1, 1});
    ASSERT_TRUE(World().Raycast(down).has_value());
    box.SetCenter({0, 2, 0});
    // The top face is at centre 2 plus half the height of 1.
    EXPECT_NEAR(World().Raycast(down)->point.y, 2.5f, 1e-3f);
}

}  // namespace
}  // namespace PhysicsTest
