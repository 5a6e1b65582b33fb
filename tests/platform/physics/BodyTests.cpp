/*
 * Checks how rigidbodies, colliders and the character controller behave in a running engine:
 * forces, drag, gravity, resting contact, trigger events, rays and switching off. A test builds
 * its scene from the fixture's helpers, advances the engine in frames of 1/60 s and compares the
 * resulting poses, velocities or ray hits with values worked out by hand. Changes to a transform
 * reach physics through a frame, so tests that move a body step before they look. Trigger events
 * land in the fixture's shared log, which has to be emptied before the frame under test.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"

namespace PhysicsTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BodyTest : public PhysicsTest {
protected:
    // Box adds a recorder and a box collider before the rigidbody joins them, so these bodies also
    // write trigger events to the log under their own name.
    Platform::Rigidbody& Body(const std::string& name, const glm::vec3& position,
                              const Platform::Rigidbody::Def& def) {
        Platform::SceneObject& object = Box(name, position);
        return object.AddComponent<Platform::Rigidbody>(def);
    }

    void StepFor(float seconds) {
        // The 1e-4 margin absorbs the rounding of repeated float additions. For 0.5 s the sum
        // after 30 frames may fall just short of 0.5, and without the margin a 31st frame would
        // run. Zero or negative seconds run no frame.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) {
            engine.Step(kDt);
        }
    }
};

TEST_F(BodyTest, ForceAcceleratesADynamicBodyButNotAKinematicOne) {
    World().SetGravity({0, 0, 0});
    Platform::Rigidbody& dynamic = Body("Dynamic", {0, 0, 0}, {.mass = 2.0f});
    Platform::Rigidbody& kinematic = Body("Kinematic", {0, 10, 0}, {.isKinematic = true});
    for (int frame = 0; frame < 60; ++frame) {
        dynamic.AddForce({4, 0, 0});
        kinematic.AddForce({4, 0, 0});
        engine.Step(kDt);
    }
    // a = F / m = 2 units/s²: after 1 s, v = 2 and x = 1 (semi-implicit Euler: a little more).
    EXPECT_NEAR(dynamic.Velocity().x, 2.0f, 0.02f);
    EXPECT_NEAR(dynamic.GetTransform().Position().x, 1.0f, 0.02f);
    EXPECT_EQ(kinematic.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(kinematic.GetTransform().Position(), glm::vec3(0, 10, 0));
}

TEST_F(BodyTest, ForceActsForOneStepOnly) {
    World().SetGravity({0, 0, 0});
    Platform::Rigidbody& body = Body("Body", {0, 0, 0}, {.mass = 1.0f});
    body.AddForce({60, 0, 0});  // one frame of 1/60 s: an impulse of 1
    engine.Step(kDt);
    // A force that stayed on would add 60 / 60 = 1 to the velocity in each of these 30 frames and
    // end near 31 instead of 1.
    StepFor(0.5f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 0.02f);
}

TEST_F(BodyTest, DragSlowsAndGravityPullsUnlessSwitchedOff) {
    Platform::Rigidbody& falling = Body("Falling", {0, 0, 0}, {});
    Platform::Rigidbody& floating = Body("Floating", {5, 0, 0}, {.useGravity = false});
    Platform::Rigidbody& dragged = Body("Dragged", {10, 0, 0}, {.drag = 1.0f, .useGravity = false});
    dragged.SetVelocity({0, 0, 4});
    StepFor(1.0f);
    EXPECT_NEAR(falling.Velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(falling.GetTransform().Position().y, -4.9f, 0.05f);
    EXPECT_EQ(floating.GetTransform().Position(), glm::vec3(5, 0, 0));
    // Exponential decay with drag 1 over one second leaves 4 * e^-1, about 1.47.
    EXPECT_NEAR(dragged.Velocity().z, 4.0f * std::exp(-1.0f), 0.02f);
}

TEST_F(BodyTest, DynamicBodyRestsOnAStaticFloorAndKinematicBodyPushesIt) {
    Platform::SceneObject& floor = Box("Floor", {0, -1, 0});
    // The scaled floor is 1 high around y = -1, so its top lies at -0.5. A unit crate and a ball
    // of radius 0.5 both come to rest with their centres at 0.
    floor.GetTransform().SetLocalScale({20, 1, 20});
    Platform::Rigidbody& crate = Body("Crate", {0, 1, 0}, {});
    Platform::SceneObject& ball = engine.CreateObject("Ball");
    ball.GetTransform().SetPosition({5, 2, 5});
    ball.AddComponent<Platform::SphereCollider>();
    ball.AddComponent<Platform::Rigidbody>();
    StepFor(2.0f);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.0f, 0.05f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.0f, 0.05f) << "a sphere rests on a box";

    Platform::Rigidbody& pusher = Body("Pusher", {-2, 0, 0}, {.isKinematic = true});
    for (int frame = 0; frame < 60; ++frame) {
        // The last frame puts the pusher at -2 + 2 * 59 / 60, about -0.03, with its front face
        // near 0.47. A crate half a unit deep must then stand near 0.97, well past the 0.5 checked
        // below.
        pusher.GetTransform().SetPosition({-2.0f + 2.0f * static_cast<float>(frame) / 60.0f, 0, 0});
        engine.Step(kDt);
    }
    EXPECT_GT(crate.GetTransform().Position().x, 0.5f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformIntoAVolume) {
    Platform::Rigidbody& body = Body("Hand", {10, 0, 0}, {.isKinematic = true});
    Platform::SceneObject& volume = Volume("V", {0, 0, 0});
    volume.SetActive(true);
    // This frame runs with hand and volume 10 apart, so the events expected below can come only
    // from the move.
    engine.Step(kDt);
    log.clear();
    body.GetTransform().SetPosition({0.5f, 0, 0});
    EXPECT_THAT(StepAndTake(), ElementsAre("V<-Hand", "Hand<-V"));
}

TEST_F(BodyTest, RemovingTheBodyLeavesItsColliderStandingWhereItFell) {
    Platform::Rigidbody& body = Body("Stone", {0, 0, 0}, {});
    StepFor(0.5f);
    const glm::vec3 fallen = body.GetTransform().Position();
    ASSERT_LT(fallen.y, -1.0f);
    // Only the component goes. Its object and collider stay, and the exact comparison below proves
    // that nothing moves them any more.
    engine.DestroyImmediate(body);
    StepFor(0.5f);
    EXPECT_EQ(engine.FindObjectOfType<Platform::BoxCollider>()->GetTransform().Position(), fallen);
    EXPECT_EQ(
        World().Raycast({fallen + glm::vec3(0, 10, 0), {0, -1, 0}})->collider->Object().Name(),
        "Stone");
}

// A static floor and a trigger volume under one parent, switched off and on again three ways.
// Switched off while in pairs (the crate on the floor, the volume over the cup), they hold nothing
// up, raise no trigger event and stop no ray, even as they are moved and rescaled; back on, they
// do all three at their new pose and size.
TEST_F(BodyTest, SwitchedOffCollidersTakeNoPartUntilSwitchedOnAgain) {
    using Switch = void (*)(Platform::SceneObject & parent, Platform::SceneObject & floor,
                            Platform::SceneObject & volume, bool on);
    const std::vector<std::pair<const char*, Switch>> ways = {
        {"colliders disabled",
         [](Platform::SceneObject&, Platform::SceneObject& floor, Platform::SceneObject& volume,
            bool on) {
             // Looking up the base class finds the floor's box and the volume's sphere alike.
             floor.GetComponent<Platform::Collider>()->SetEnabled(on);
             volume.GetComponent<Platform::Collider>()->SetEnabled(on);
         }},
        {"objects deactivated",
         [](Platform::SceneObject&, Platform::SceneObject& floor, Platform::SceneObject& volume,
            bool on) {
             floor.SetActive(on);
             volume.SetActive(on);
         }},
        {"parent deactivated", [](Platform::SceneObject& parent, Platform::SceneObject&,
                                  Platform::SceneObject&, bool on) { parent.SetActive(on); }},
    };
    // At x = 6.5 the ray misses the sphere of radius 1 around x = 5, which ends at 6, and meets it
    // at scale 2, when it reaches 7. Neither ray passes over the cup or the crate, so with floor
    // and volume off both must hit nothing.
    const Platform::Ray overVolume{{6.5f, 10, 0}, {0, -1, 0}};  // hits it only once grown
    const Platform::Ray overFloor{{-5, 10, 0}, {0, -1, 0}};
    for (const auto& [way, flip] : ways) {
        SCOPED_TRACE(way);
        Platform::SceneObject& parent = engine.CreateObject("Parent");
        Platform::SceneObject& floor = Box("Floor", {0, -4, 0}, &parent);
        floor.GetTransform().SetLocalScale({20, 1, 20});
        Platform::SceneObject& volume = Volume("V", {5, 0.5f, 0}, &parent);
        volume.SetActive(true);
        Platform::SceneObject& cup = Box("Cup", {5, 0, 0});
        Platform::Rigidbody& crate = Body("Crate", {0, -3, 0}, {});
        ASSERT_THAT(StepAndTake(), ElementsAre("V<-Cup", "Cup<-V"));
        StepFor(0.5f);
        ASSERT_NEAR(crate.GetTransform().Position().y, -3.0f, 0.05f);

        flip(parent, floor, volume, false);
        // The moved and grown volume still overlaps the cup, so silence in the log comes from the
        // switch and not from distance.
        volume.GetTransform().SetPosition({5, 0, 0});
        volume.GetTransform().SetLocalScale({2, 2, 2});
        log.clear();
        StepFor(1.0f);
        EXPECT_THAT(log, IsEmpty()) << "no trigger event";
        EXPECT_LT(crate.GetTransform().Position().y, -5.0f) << "the crate fell through";
        EXPECT_FALSE(World().Raycast(overVolume).has_value());
        EXPECT_FALSE(World().Raycast(overFloor).has_value());

        flip(parent, floor, volume, true);
        // The cup never moved away, yet switching on must report a fresh enter to both sides.
        EXPECT_THAT(StepAndTake(), ElementsAre("V<-Cup", "Cup<-V"));
        const auto volumeHit = World().Raycast(overVolume);
        EXPECT_TRUE(volumeHit && volumeHit->collider->Object().Name() == "V");
        const auto floorHit = World().Raycast(overFloor);
        EXPECT_TRUE(floorHit && floorHit->collider->Object().Name() == "Floor");
        // The first crate has fallen away, so a new one tests the floor. At x = 8 it is still
        // above the floor, which ends at 10, and clear of the grown volume.
        Platform::Rigidbody& second = Body("Second", {8, -3, 0}, {});
        StepFor(0.5f);
        EXPECT_NEAR(second.GetTransform().Position().y, -3.0f, 0.05f) << "held up again";

        // Each way reuses the same coordinates, so leftovers would disturb the next round. Floor
        // and volume are left to go with their parent.
        for (Platform::SceneObject* object : {&parent, &cup, &crate.Object(), &second.Object()}) {
            engine.DestroyImmediate(*object);
        }
    }
}

TEST_F(BodyTest, CharacterControllerCentreGoesThroughItsTransform) {
    Platform::SceneObject& character = engine.CreateObject("Character");
    character.GetTransform().SetPosition({1, 2, 3});
    character.GetTransform().SetLocalScale({2, 2, 2});
    auto& controller = character.AddComponent<Platform::CharacterController>();
    controller.SetCenter({0, 1, 0});
    // The centre offset is scaled before the position is added: 2 + 2 * 1 = 4 in y. No frame runs
    // before these checks, so shape and ray must already reflect the transform.
    EXPECT_EQ(controller.WorldCenter(), glm::vec3(1, 4, 3));
    EXPECT_FLOAT_EQ(controller.GetWorldShape().height, 4.0f);
    EXPECT_EQ(World().Raycast({{1, 10, 3}, {0, -1, 0}})->collider, &controller);
}

}  // namespace
}  // namespace PhysicsTest
