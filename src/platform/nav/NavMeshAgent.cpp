/*
 * Walks an object along a copied list of corners, with _nextCorner as the index of the one it
 * heads for. Place decides _onNavMesh, which CalculatePath and SetPath require, and drops the path
 * when no mesh is near. Each Walk places the agent again if its object was moved from outside,
 * picks a speed that can still brake in time, advances, turns and writes the transform.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/NavigationSystem.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Braking lands on the stopping distance only up to rounding; stepping this little further
// makes "remaining <= stopping" hold exactly on arrival.
constexpr float kArrivalSlack = 1e-3f;
constexpr float kMinTurnLength = 1e-6f;

// Yaw is 0 along +Z and 90 along +X, hence x before z in atan2.
float YawDegrees(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

}  // namespace

bool NavMeshAgent::CalculatePath(const glm::vec3& target, NavMeshPath& path) {
    if (!IsActiveAndEnabled() || !_onNavMesh) {
        path.ClearCorners();
        return false;
    }
    return Engine::Get().GetSystem<NavigationSystem>().CalculatePath(GetTransform().Position(),
                                                                     target, SearchExtents(), path);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (!IsActiveAndEnabled() || !_onNavMesh || path.Status() == NavMeshPathStatus::PathInvalid ||
        path.Corners().empty()) {
        return false;
    }
    _corners.assign(path.Corners().begin(), path.Corners().end());
    // Corner 0 is the start, so walking heads for corner 1. A path of a single corner has nothing
    // left to walk and counts as arrived.
    _nextCorner = 1;
    _pathStatus = path.Status();
    return true;
}

void NavMeshAgent::ResetPath() {
    _corners.clear();
    _nextCorner = 0;
    _pathStatus = NavMeshPathStatus::PathInvalid;
    Stop();
}

float NavMeshAgent::RemainingDistance() const {
    return HasPath() ? DistanceLeftFrom(GetTransform().Position())
                     : std::numeric_limits<float>::infinity();
}

glm::vec3 NavMeshAgent::Destination() const {
    return HasPath() ? _corners.back() : GetTransform().Position();
}

void NavMeshAgent::OnEnable() {
    Engine::Get().GetSystem<NavigationSystem>().Register(*this);
    Place();
}

void NavMeshAgent::OnDisable() {
    Engine::Get().GetSystem<NavigationSystem>().Unregister(*this);
    ResetPath();
    _onNavMesh = false;
}

void NavMeshAgent::Walk(float dt) {
    if (!HasPath()) {
        return;
    }
    Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    // An exact comparison: any difference from the position last written or found means that
    // something else moved the object.
    if (position != _placedAt) {
        Place();
        if (!_onNavMesh) {
            return;
        }
    }
    const float toStop = DistanceLeftFrom(position) - _stoppingDistance;
    // Stop clears only the speed and velocity. The path stays, so the agent walks on if the speed
    // or the stopping distance later allows it.
    if (_speed <= 0.0f || dt <= 0.0f || toStop <= 0.0f) {
        Stop();
        return;
    }
    _currentSpeed = NextSpeed(dt, toStop);
    const glm::vec3 next = Advance(position, std::min(_currentSpeed * dt, toStop + kArrivalSlack));
    // This is the straight displacement over the step, so its length falls below _currentSpeed
    // when the step rounds a corner.
    _velocity = (next - position) / dt;
    TurnTowards(next - position, dt);
    transform.SetPosition(next);
    // Read back: the world position is recomputed from the parent and may differ in the last bit.
    _placedAt = transform.Position();
}

void NavMeshAgent::Place() {
    const glm::vec3 position = GetTransform().Position();
    _onNavMesh = Engine::Get()
                     .GetSystem<NavigationSystem>()
                     .SamplePosition(position, SearchExtents())
                     .has_value();
    _placedAt = position;
    if (!_onNavMesh) {
        ResetPath();
    }
}

glm::vec3 NavMeshAgent::SearchExtents() const {
    return {_radius, _height, _radius};
}

float NavMeshAgent::DistanceLeftFrom(const glm::vec3& position) const {
    if (_nextCorner >= _corners.size()) {
        return 0.0f;
    }
    float left = glm::distance(position, _corners[_nextCorner]);
    for (std::size_t i = _nextCorner + 1; i < _corners.size(); ++i) {
        left += glm::distance(_corners[i - 1], _corners[i]);
    }
    return left;
}

// Never faster than what still stops within `brakingDistance` at this acceleration.
float NavMeshAgent::NextSpeed(float dt, float brakingDistance) const {
    const float acceleration = std::max(0.0f, _acceleration);
    // From v² = 2ad: at 8 m/s² with 1 m left the cap is 4 m/s, with 0.25 m left it is 2 m/s. An
    // acceleration of 0 or less gives a cap of 0, so the agent does not move.
    const float target = std::min(_speed, std::sqrt(2.0f * acceleration * brakingDistance));
    // Above the target the speed drops to it at once; below it, it climbs by at most acceleration
    // * dt.
    return _currentSpeed > target ? target : std::min(target, _currentSpeed + acceleration * dt);
}

glm::vec3 NavMeshAgent::Advance(glm::vec3 position, float distance) {
    while (_nextCorner < _corners.size()) {
        const glm::vec3 corner = _corners[_nextCorner];
        const float toCorner = glm::distance(position, corner);
        // Distance left over at a corner carries into the next segment: a 0.5 m step with the
        // corner 0.2 m away goes 0.3 m beyond it. The strict comparison also passes a corner at
        // zero distance without dividing by zero.
        if (distance < toCorner) {
            return position + (corner - position) * (distance / toCorner);
        }
        distance -= toCorner;
        position = corner;
        ++_nextCorner;
    }
    return position;
}

void NavMeshAgent::TurnTowards(const glm::vec3& direction, float dt) {
    // A step that is almost vertical has no usable heading, so the present rotation is kept.
    if (glm::length(glm::vec2(direction.x, direction.z)) < kMinTurnLength) {
        return;
    }
    Transform& transform = GetTransform();
    const float current = YawDegrees(transform.Forward());
    const float wanted = YawDegrees(direction);
    // Takes the shorter way round: from 170 to -170 the difference of -340 becomes +20. At 120
    // degrees per second and a dt of 0.1 the turn is then clamped to 12.
    const float turn = std::remainder(wanted - current, 360.0f);
    const float maxTurn = std::max(0.0f, _angularSpeed) * dt;
    const float yaw = current + std::clamp(turn, -maxTurn, maxTurn);
    // Pitch and roll are set to zero, so a walking agent stands upright whatever tilt it had.
    transform.SetRotation(Transform::FromEulerDegrees({0.0f, yaw, 0.0f}));
}

void NavMeshAgent::Stop() {
    _currentSpeed = 0.0f;
    _velocity = glm::vec3(0.0f);
}

}  // namespace Platform
