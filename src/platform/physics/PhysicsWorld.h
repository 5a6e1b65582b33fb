#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "platform/base/BlockHeap.h"
#include "platform/base/Ray.h"
#include "platform/physics/WorldShape.h"
#include "platform/scene/Engine.h"

namespace Platform {

class Collider;
class Rigidbody;
class CharacterJoint;

/// Where a ray met a collider.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    /// Unit surface normal at `point`, facing the ray's origin.
    glm::vec3 normal{0.0f};
    /// World units from the ray's origin.
    float distance = 0.0f;
};

/// The physics world (Bullet): colliders, trigger volumes, rays, rigid bodies and joints.
/// Reach it with `Engine::GetSystem<PhysicsWorld>()`; the components join it themselves.
///
/// Each frame (Physics phase, after pending Starts and before Update):
/// 1. Colliders and kinematic bodies take their objects' current world poses (only objects
///    whose transform, or an ancestor's, changed are touched).
/// 2. Dynamic bodies move: Bullet integrates scaled time in fixed steps of kFixedTimeStep
///    (at most kMaxSubSteps per frame; time scale 0 holds them); poses are written back.
/// 3. Trigger-enter calls are delivered, after the step.
///
/// Trigger rules. A trigger pairs with every other collider (triggers included); a pair is
/// overlapping when Bullet finds a contact at zero or negative distance. When a pair begins to
/// overlap (a volume switched on, or an object activated, over a collider counts) every
/// behaviour on the trigger's object receives OnTriggerEnter(other), then every behaviour on the
/// other object receives OnTriggerEnter(trigger), once, in the next step. Disabled behaviours
/// receive it too, so that one can enable itself in response. Pairs within one object or between
/// an object and its ancestors or descendants are never reported. A pair that stays overlapping
/// reports nothing more; one that separates (or whose collider is disabled or deactivated) and
/// meets again reports again. Order within one step: by the volume, in the order volumes were
/// switched on (enabled while active, or made a trigger), then by the other collider in scene
/// order (scenes in load order, then depth first in hierarchy order, then component order). Of
/// two triggers, the one switched on later counts as the volume.
///
/// Filtering keeps the cost on what moves: static colliders (no Rigidbody) and kinematic bodies
/// never pair with each other; triggers and dynamic bodies pair with everything.
class PhysicsWorld final : public EngineSystem {
public:
    /// Seconds of scaled time per Bullet step (240 Hz keeps joint limits within about 1 degree).
    static constexpr float kFixedTimeStep = 1.0f / 240.0f;
    /// Bullet steps per frame at most; time beyond that is dropped (a long frame slows physics).
    static constexpr int kMaxSubSteps = 8;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    [[nodiscard]] std::span<const FramePhase> Phases() const override;
    /// Physics phase: Step(Time::DeltaTime()).
    void RunPhase(FramePhase phase) override;

    /// One physics step of `dt` scaled seconds, then the trigger-enter calls.
    void Step(float dt);

    /// World gravity in units per second squared. Default (0, -9.81, 0).
    [[nodiscard]] glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // Rays ----------------------------------------------------------------------------------
    /// The nearest enabled collider along `ray` within `maxDistance`, or nothing. Colliders
    /// moved since the last step are brought up to date first.
    [[nodiscard]] std::optional<RaycastHit> Raycast(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        bool hitTriggers = true);

    // Diagnostics ---------------------------------------------------------------------------
    /// Colliders in the world (enabled and active).
    [[nodiscard]] std::size_t ColliderCount() const;
    /// Trigger pairs overlapping as of the last step.
    [[nodiscard]] std::size_t OverlapCount() const;
    /// The blocks that Bullet's memory keeps, in use and waiting for reuse, over every world of
    /// the process; the last world to go gives the waiting ones back.
    [[nodiscard]] static BlockHeap::Counts BulletBlocks();

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterJoint;
    struct Impl;

    // A collider was built or destroyed: room is kept for all that exist to be in the world at
    // once, with their trigger pairs (made at the next step) and the Bullet blocks that switching
    // each on takes (made at once), so switching colliders on and off in play allocates nothing.
    void NoteColliderMade(ShapeKind kind);
    void NoteColliderGone(ShapeKind kind);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void RebuildBody(Rigidbody& body);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);
    void RebuildJoint(CharacterJoint& joint);

    std::unique_ptr<Impl> _impl;
};

}  // namespace Platform
