#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/base/Ref.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

class PhysicsWorld;
class Rigidbody;
struct JointState;  // the physics world's own record, private to src/platform/physics

/// One limit of a character joint. Angles in degrees.
struct SoftJointLimit {
    float limit = 0.0f;
    /// 0..1. Kept for content; the limit is enforced without bounce.
    float bounciness = 0.0f;
    /// Kept for content; the limit is enforced at the angle itself.
    float contactDistance = 0.0f;
};

/// A ball-and-socket joint with limits (for ragdolls): hangs the Rigidbody on this object from
/// `connectedBody` (or from a fixed point in the world when there is none).
///
/// The joint's frame sits at `anchor` (local to this object) with its x axis along `axis` (the
/// twist axis) and its y axis along `swingAxis` (made perpendicular to `axis`). Twist, the turn
/// about `axis`, stays within [lowTwistLimit, highTwistLimit] (right-hand rule, measured from
/// the pose at creation); swing about `swingAxis` within ±swing1Limit, and about the third axis
/// within ±swing2Limit. The frames are fixed when the joint is created: when it is enabled and
/// both bodies are in the world (else at the next physics step that finds them); changing a
/// value re-creates it from the current pose.
///
/// Limits hold within about two degrees under strong pushes for a fan (one swing limit 0, as
/// in a ragdoll's limbs) or a cone whose two swing limits are close; Bullet only approximates a
/// narrow ellipse (say 25 by 10), whose smaller limit quick motion can overshoot by five degrees.
class CharacterJoint : public Behaviour {
public:
    struct Def {
        glm::vec3 axis{1.0f, 0.0f, 0.0f};
        glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
        Rigidbody* connectedBody = nullptr;
        glm::vec3 anchor{0.0f};
        /// In the connected body's local space; computed from `anchor` at creation when
        /// `autoConfigureConnectedAnchor` is set.
        glm::vec3 connectedAnchor{0.0f};
        SoftJointLimit lowTwistLimit{-20.0f};
        SoftJointLimit highTwistLimit{70.0f};
        SoftJointLimit swing1Limit{40.0f};
        SoftJointLimit swing2Limit{40.0f};
        bool autoConfigureConnectedAnchor = true;
        /// Kept for content; Bullet's solver has no such pass.
        bool enablePreprocessing = true;
    };

    CharacterJoint() : CharacterJoint(Def{}) {}
    explicit CharacterJoint(const Def& def);
    ~CharacterJoint() override;
    CharacterJoint(const CharacterJoint&) = delete;
    CharacterJoint& operator=(const CharacterJoint&) = delete;

    [[nodiscard]] const glm::vec3& Axis() const { return _def.axis; }
    void SetAxis(const glm::vec3& axis);
    [[nodiscard]] const glm::vec3& SwingAxis() const { return _def.swingAxis; }
    void SetSwingAxis(const glm::vec3& swingAxis);
    /// May be null (fixed to the world). A destroyed body reads as null.
    [[nodiscard]] Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    [[nodiscard]] const glm::vec3& Anchor() const { return _def.anchor; }
    void SetAnchor(const glm::vec3& anchor);
    /// With auto configuration, the value computed at the last creation.
    [[nodiscard]] const glm::vec3& ConnectedAnchor() const { return _def.connectedAnchor; }
    void SetConnectedAnchor(const glm::vec3& anchor);
    [[nodiscard]] const SoftJointLimit& LowTwistLimit() const { return _def.lowTwistLimit; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    [[nodiscard]] const SoftJointLimit& HighTwistLimit() const { return _def.highTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    [[nodiscard]] const SoftJointLimit& Swing1Limit() const { return _def.swing1Limit; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    [[nodiscard]] const SoftJointLimit& Swing2Limit() const { return _def.swing2Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit);
    [[nodiscard]] bool AutoConfigureConnectedAnchor() const {
        return _def.autoConfigureConnectedAnchor;
    }
    void SetAutoConfigureConnectedAnchor(bool on);
    [[nodiscard]] bool EnablePreprocessing() const { return _def.enablePreprocessing; }
    void SetEnablePreprocessing(bool on) { _def.enablePreprocessing = on; }

    /// True while the joint acts in the world.
    [[nodiscard]] bool IsConnected() const { return _state != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Rebuild();

    Def _def;
    Ref<Rigidbody> _connectedBody;
    std::unique_ptr<JointState> _state;
};

}  // namespace Platform
