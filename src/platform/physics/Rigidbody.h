#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/scene/Behaviour.h"

namespace Platform {

class PhysicsWorld;
struct BodyState;  // the physics world's own record, private to src/platform/physics

/// A rigid body: the non-trigger colliders on the same object are its shape.
///
/// Dynamic (the default): the physics step integrates its pose under gravity, forces and
/// contacts and writes the world position and rotation back to the object's transform; moving
/// the transform in code teleports it. Kinematic: it follows the transform, pushes dynamic
/// bodies and ignores forces. In the world while enabled and active in the hierarchy.
class Rigidbody : public Behaviour {
public:
    struct Def {
        /// Kilograms; values below 1e-6 are raised to 1e-6.
        float mass = 1.0f;
        /// Linear drag per second: with no force, speed falls as e^(-drag * t). At least 0.
        float drag = 0.0f;
        /// Angular drag per second, as `drag` for the spin. At least 0.
        float angularDrag = 0.05f;
        bool isKinematic = false;
        bool useGravity = true;
    };

    Rigidbody() : Rigidbody(Def{}) {}
    explicit Rigidbody(const Def& def);
    ~Rigidbody() override;
    Rigidbody(const Rigidbody&) = delete;
    Rigidbody& operator=(const Rigidbody&) = delete;

    [[nodiscard]] float Mass() const { return _def.mass; }
    void SetMass(float mass);
    [[nodiscard]] float Drag() const { return _def.drag; }
    void SetDrag(float drag);
    [[nodiscard]] float AngularDrag() const { return _def.angularDrag; }
    void SetAngularDrag(float angularDrag);
    [[nodiscard]] bool IsKinematic() const { return _def.isKinematic; }
    void SetIsKinematic(bool isKinematic);
    [[nodiscard]] bool UseGravity() const { return _def.useGravity; }
    void SetUseGravity(bool useGravity);

    /// Adds a continuous force (newtons, world axes) that acts through the whole next physics
    /// step, then ends; call it every frame for a lasting push. Kinematic bodies ignore it.
    void AddForce(const glm::vec3& force);
    /// The force gathered for the next step.
    [[nodiscard]] const glm::vec3& PendingForce() const { return _pendingForce; }

    /// World velocity in units per second (zero when not in the world).
    [[nodiscard]] glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// World angular velocity in radians per second.
    [[nodiscard]] glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    void OnEnable() override;
    void OnDisable() override;

    /// The physics world's record while in the world, else null (internal).
    [[nodiscard]] BodyState* State() const { return _state.get(); }

private:
    friend class PhysicsWorld;
    void Refresh();

    Def _def;
    glm::vec3 _pendingForce{0.0f};
    std::unique_ptr<BodyState> _state;
};

}  // namespace Platform
