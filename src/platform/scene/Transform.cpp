/*
 * Keeps local position, rotation and scale as the source of truth and derives world poses from
 * them only when read. The setters end in Touch(), which stamps the change and marks this
 * transform and its descendants stale. The next world read goes through World(), which climbs to
 * the nearest ancestor with a kept pose and recomputes on the way back down. World setters convert
 * through the parent's pose as it is at the time of the call, so a parent must be placed before
 * its children are.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// fmod keeps the sign of its input, hence the added turn: -450 leaves -90 and becomes 270, while
// 725 simply becomes 5.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod can hand back 360 - epsilon rounded up to 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// An axis on which the divisor is zero gives 0, so no infinity or NaN gets into a stored scale.
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    auto divide = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}

}  // namespace

Transform* Transform::Parent() const {
    SceneObject* parent = _owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    _owner.SetParent(parent ? &parent->Object() : nullptr, worldPositionStays);
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = Parent();
    // World() composes parent * local, so the parent's inverse must stand on the left to cancel
    // it.
    _localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
    Touch();
}

void Transform::RotateLocal(const glm::vec3& localAxis, float degrees) {
    // Multiplying on the right makes the turn happen in the object's own axes; on the left it
    // would use the parent's. `localAxis` needs a nonzero length, because normalizing zero yields
    // NaN.
    _localRotation = glm::normalize(
        _localRotation * glm::angleAxis(glm::radians(degrees), glm::normalize(localAxis)));
    Touch();
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldTarget - Position();
    // A target at the object's own position gives no direction to normalize, so the rotation stays
    // as it was.
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    // quatLookAtLH points +Z at the direction, matching Forward() = rotation * (0, 0, 1).
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

// A point is scaled first, then rotated, then moved. With scale 2, a yaw of 90 degrees and
// position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 0, -2) and finally (5, 0, -2).
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

const Transform::WorldPose& Transform::World() const {
    if (!_worldStale) {
        return _world;
    }
    if (const Transform* parent = Parent()) {
        const WorldPose& above = parent->World();
        _world.matrix = above.matrix * LocalMatrix();
        _world.position = glm::vec3(above.matrix * glm::vec4(_localPosition, 1.0f));
        // Rotation and scale are carried separately because the matrix can contain shear under a
        // non-uniformly scaled parent, and neither could then be read back from it.
        _world.rotation = glm::normalize(above.rotation * _localRotation);
        _world.scale = above.scale * _localScale;
        // The World() call above has brought the parent's stamp up to date, so this maximum covers
        // the whole chain: an own stamp of 7 under a parent at 12 gives 12.
        _worldStamp = std::max(_changeStamp, parent->_worldStamp);
    } else {
        _world = {LocalMatrix(), _localPosition, _localRotation, _localScale};
        _worldStamp = _changeStamp;
    }
    _worldStale = false;
    return _world;
}

void Transform::InvalidateWorld() {
    if (_worldStale) {
        return;
    }
    _worldStale = true;
    for (std::size_t i = 0; i < _owner.ChildCount(); ++i) {
        _owner.Child(i).GetTransform().InvalidateWorld();
    }
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::quat Transform::FromEulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // ToEulerDegrees takes this exact product apart, so a change of order here must be matched by
    // the matrix elements read there.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEulerDegrees(const glm::quat& rotation) {
    // M = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Both atan2 calls below have cos(x) as a common factor, which cancels until it nears zero.
    // The limit is reached at a pitch of about 89.2 degrees.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: yaw and roll share one axis; put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

void Transform::SetWorldPlacement(const glm::vec3& position, const glm::quat& rotation,
                                  const glm::vec3& scale) {
    SetPosition(position);
    SetRotation(rotation);
    const Transform* parent = Parent();
    // The parent's scale is divided out per axis: a world scale of 6 under a parent scale of 2
    // becomes a local 3.
    _localScale = parent ? SafeDivide(scale, parent->LossyScale()) : scale;
    Touch();
}

// A kept world pose is the chain's as it was at _worldStamp: nothing in the chain has changed
// since (that would have made it stale), so no walk up is needed.
bool Transform::ChangedSince(std::uint64_t clock) const {
    if (!_worldStale) {
        return _worldStamp > clock;
    }
    for (const Transform* t = this; t; t = t->Parent()) {
        // The comparison is strict, so a change already counted in `clock` is not reported again:
        // stamp 12 against clock 12 is no change.
        if (t->_changeStamp > clock) {
            return true;
        }
    }
    // A stale pose may only mean that nobody has read it since an earlier change, so staleness
    // alone is no answer.
    return false;
}

}  // namespace Platform
