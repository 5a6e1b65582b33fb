#include <gmock/gmock.h>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"

namespace PhysicsTest {
namespace {

// The body's turn from its starting pose, split in the joint's frame into a twist about the
// frame's x axis (the joint axis) and a swing of that axis about y (swing axis) and z.
struct JointAngles {
    float twist;
    float swingY;
    float swingZ;
};

JointAngles Measure(const glm::quat& turn, const glm::quat& frame) {
    const glm::quat local = glm::inverse(frame) * turn * frame;
    const glm::quat twist = glm::normalize(glm::quat(local.w, local.x, 0, 0));
    const glm::quat swing = local * glm::inverse(twist);
    const float swingAngle = glm::angle(swing);
    const glm::vec3 swingAxis = swingAngle > 1e-5f ? glm::axis(swing) : glm::vec3(0);
    float twistAngle = 2.0f * std::atan2(twist.x, twist.w);
    if (twistAngle > glm::pi<float>()) {
        twistAngle -= glm::two_pi<float>();
    }
    return {glm::degrees(twistAngle), glm::degrees(swingAngle * swingAxis.y),
            glm::degrees(swingAngle * swingAxis.z)};
}

class JointTest : public PhysicsTest {
protected:
    Platform::Rigidbody& Limb(const std::string& name, const glm::vec3& position) {
        Platform::SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Platform::BoxCollider>(
            Platform::BoxCollider::Def{.size = {0.2f, 1.0f, 0.2f}});
        return object.AddComponent<Platform::Rigidbody>(Platform::Rigidbody::Def{.mass = 2.0f});
    }
};

struct SwingLimits {
    const char* what;
    float swing1;
    float swing2;
};

void PrintTo(const SwingLimits& limits, std::ostream* out) {
    *out << limits.what;
}

class JointLimitTest : public JointTest, public ::testing::WithParamInterface<SwingLimits> {};

// An arm hangs from a fixed shoulder; a force that turns round it and spins about the arm's
// length push it into every limit for one simulated second.
TEST_P(JointLimitTest, ConeTwistJointKeepsItsBodyWithinTheLimitsUnderStrongPushes) {
    const SwingLimits limits = GetParam();
    Platform::SceneObject& shoulder = engine.CreateObject("Shoulder");
    shoulder.GetTransform().SetPosition({0, 0.5f, 0});
    shoulder.AddComponent<Platform::Rigidbody>(Platform::Rigidbody::Def{.isKinematic = true});
    Platform::Rigidbody& arm = Limb("Arm", {0, -0.5f, 0});
    auto& joint = arm.Object().AddComponent<Platform::CharacterJoint>(Platform::CharacterJoint::Def{
        .axis = {0, 1, 0},
        .swingAxis = {1, 0, 0},
        .connectedBody = shoulder.GetComponent<Platform::Rigidbody>(),
        .anchor = {0, 0.5f, 0},
        .lowTwistLimit = {-20},
        .highTwistLimit = {30},
        .swing1Limit = {limits.swing1},
        .swing2Limit = {limits.swing2},
    });
    ASSERT_TRUE(joint.IsConnected());
    EXPECT_NEAR(glm::length(joint.ConnectedAnchor() - glm::vec3(0, -0.5f, 0)), 0.0f, 1e-5f);

    // Frame axes in the world: x = joint axis (0,1,0), y = swing axis (1,0,0), z = x × y.
    const glm::quat frame =
        glm::quat_cast(glm::mat3(glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)));
    constexpr float kTolerance = 2.0f;  // degrees
    JointAngles low{0, 0, 0};
    JointAngles high{0, 0, 0};
    float worstSwing = 0.0f;  // 1 on the swing ellipse grown by the tolerance
    for (int frameIndex = 0; frameIndex < 60; ++frameIndex) {
        const float phase = static_cast<float>(frameIndex) * 0.35f;
        arm.AddForce(glm::vec3(std::cos(phase), 0, std::sin(phase)) * 60.0f);
        if (frameIndex % 20 == 0) {
            arm.SetAngularVelocity({0, frameIndex % 40 == 0 ? 10.0f : -10.0f, 0});
        }
        engine.Step(kDt);
        const JointAngles a = Measure(arm.GetTransform().Rotation(), frame);
        low = {std::min(low.twist, a.twist), std::min(low.swingY, a.swingY),
               std::min(low.swingZ, a.swingZ)};
        high = {std::max(high.twist, a.twist), std::max(high.swingY, a.swingY),
                std::max(high.swingZ, a.swingZ)};
        worstSwing = std::max(worstSwing, std::hypot(a.swingY / (limits.swing1 + kTolerance),
                                                     a.swingZ / (limits.swing2 + kTolerance)));
        // The anchor stays where the shoulder holds it.
        ASSERT_LT(glm::length(arm.GetTransform().TransformPoint({0, 0.5f, 0})), 0.02f)
            << "frame " << frameIndex;
    }
    EXPECT_GE(low.twist, -20.0f - kTolerance);
    EXPECT_LE(high.twist, 30.0f + kTolerance);
    EXPECT_LE(worstSwing, 1.0f) << "swing about y " << low.swingY << ".." << high.swingY
                                << ", about z " << low.swingZ << ".." << high.swingZ;
    // The pushes did reach the limits, so the bounds above were tested.
    EXPECT_LT(low.twist, -15.0f);
    EXPECT_GT(high.twist, 25.0f);
    EXPECT_GT(std::max(high.swingY, -low.swingY), limits.swing1 - 5.0f);
}

// The ragdoll's joints swing in a fan (swing 2 is 0); a circle and a mild ellipse cover the
// rest. Bullet's cone approximates an ellipse narrower than 25 by 20 only loosely.
INSTANTIATE_TEST_SUITE_P(Shapes, JointLimitTest,
                         ::testing::Values(SwingLimits{"circle", 25.0f, 25.0f},
                                           SwingLimits{"ellipse", 25.0f, 20.0f},
                                           SwingLimits{"fan", 30.0f, 0.0f}));

TEST_F(JointTest, JointWaitsForItsBodiesAndLetsGoBeforeTheyLeave) {
    Platform::Rigidbody& upper = Limb("Upper", {0, 0, 0});
    upper.SetIsKinematic(true);
    Platform::SceneObject& lower = engine.CreateObject("Lower");
    lower.GetTransform().SetPosition({0, -1, 0});
    auto& joint = lower.AddComponent<Platform::CharacterJoint>(
        Platform::CharacterJoint::Def{.connectedBody = &upper, .anchor = {0, 0.5f, 0}});
    EXPECT_FALSE(joint.IsConnected()) << "no body on its own object yet";
    lower.AddComponent<Platform::BoxCollider>(
        Platform::BoxCollider::Def{.size = {0.2f, 1.0f, 0.2f}});
    auto& body = lower.AddComponent<Platform::Rigidbody>();
    EXPECT_TRUE(joint.IsConnected());

    engine.Step(kDt);
    engine.DestroyImmediate(upper);  // the joint's constraint goes before the body it holds
    EXPECT_FALSE(joint.IsConnected());
    EXPECT_EQ(joint.ConnectedBody(), nullptr);
    engine.Step(kDt);
    EXPECT_TRUE(joint.IsConnected()) << "with the connected body gone it holds to the world";
    engine.DestroyImmediate(body);
    EXPECT_FALSE(joint.IsConnected());
    engine.Step(kDt);
}

}  // namespace
}  // namespace PhysicsTest
