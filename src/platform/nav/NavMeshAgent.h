#pragma once

#include <limits>
#include <vector>

#include "platform/nav/NavMeshTypes.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

/// Walks its object over the navigation mesh along a path.
///
/// Enabled, the agent is placed on the mesh at its object's position: it is on the mesh when a
/// mesh passes within Radius() of that position horizontally and Height() vertically. Each frame,
/// in the Navigation phase, it moves its object along its path, speeding up and braking with
/// Acceleration(), never faster than Speed(), turning it at AngularSpeed() to face where it walks,
/// and stops once RemainingDistance() <= StoppingDistance(); it keeps its path and holds there.
/// Speed 0 holds it where it is. Disabled, it forgets its path and never moves its object.
/// Moving the object from outside (a tween, a teleport) is allowed: the agent walks on from there.
class NavMeshAgent final : public Behaviour {
public:
    // Room for a path made when the agent is built, so that walking allocates nothing.
    NavMeshAgent() { _corners.reserve(NavMeshPath::kTypicalCorners); }

    /// Top speed, m/s. Default 3.5. 0 holds the agent.
    [[nodiscard]] float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    /// Speeding up and braking, m/s². Default 8.
    [[nodiscard]] float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration) { _acceleration = acceleration; }
    /// Turning, degrees per second. Default 120.
    [[nodiscard]] float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    /// Half width, metres. Default 0.5. Sets how far off the mesh the agent may stand.
    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    /// Metres. Default 2. Sets how far above or below the mesh the agent may stand.
    [[nodiscard]] float Height() const { return _height; }
    void SetHeight(float height) { _height = height; }
    /// How close to the path's end the agent stops, metres. Default 0.
    [[nodiscard]] float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }

    /// Computes a path from the agent to `target` (which may lie up to Radius() beside the mesh)
    /// into `path`. Returns true when a path was found, complete or partial; false (and an invalid,
    /// empty path) when the agent is disabled or off the mesh, or the target is not on a mesh.
    bool CalculatePath(const glm::vec3& target, NavMeshPath& path);
    /// Makes the agent walk `path` from where the agent stands (its first corner is taken as the
    /// start). Returns false, keeping the current path, when the agent is disabled or off the mesh
    /// or `path` is invalid.
    bool SetPath(const NavMeshPath& path);
    /// Forgets the path; the agent stops at once.
    void ResetPath();

    /// Paths are computed at once, so none is ever waiting to be computed: always false.
    [[nodiscard]] bool PathPending() const { return false; }
    [[nodiscard]] bool HasPath() const { return !_corners.empty(); }
    /// Status of the path being walked; PathInvalid without a path.
    [[nodiscard]] NavMeshPathStatus PathStatus() const { return _pathStatus; }
    [[nodiscard]] bool IsOnNavMesh() const { return _onNavMesh; }
    /// Metres left along the path from the object's position; infinity without a path, since
    /// nothing is known of the way then (so "remaining <= stopping" never reads as arrived).
    [[nodiscard]] float RemainingDistance() const;
    /// World velocity of the last step, m/s.
    [[nodiscard]] const glm::vec3& Velocity() const { return _velocity; }
    /// The path's last corner; the object's position without a path.
    [[nodiscard]] glm::vec3 Destination() const;

    void OnEnable() override;
    void OnDisable() override;

    /// One step of `dt` seconds along the path. Called by NavigationSystem.
    void Walk(float dt);
    /// Finds the agent's place again after meshes were built or removed. Called by
    /// NavigationSystem.
    void Place();

private:
    [[nodiscard]] glm::vec3 SearchExtents() const;
    [[nodiscard]] float DistanceLeftFrom(const glm::vec3& position) const;
    float NextSpeed(float dt, float brakingDistance) const;
    glm::vec3 Advance(glm::vec3 position, float distance);
    void TurnTowards(const glm::vec3& direction, float dt);
    void Stop();

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    float _stoppingDistance = 0.0f;

    bool _onNavMesh = false;
    std::vector<glm::vec3> _corners;
    std::size_t _nextCorner = 0;
    NavMeshPathStatus _pathStatus = NavMeshPathStatus::PathInvalid;
    float _currentSpeed = 0.0f;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _placedAt{
        std::numeric_limits<float>::quiet_NaN()};  // where the agent last put or found its object
};

}  // namespace Platform
