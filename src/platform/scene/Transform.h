#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

class SceneObject;

/// Placement of a scene object: local position, rotation and scale relative to its parent.
///
/// World axes: +X right, +Y up, +Z forward. Euler angles are in degrees, applied Z, then X, then
/// Y (so yaw is the last, outermost turn) and read back in [0, 360). World values are kept per
/// transform and computed again on the first read after it or an ancestor changed, so a parent's
/// move is seen at once. The kept values make reads main-thread only.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] SceneObject& Object() const { return _owner; }
    /// The parent's transform, or null for a root object.
    [[nodiscard]] Transform* Parent() const;

    /// Re-parents the object; `parent` may be null (root of the object's scene). With
    /// `worldPositionStays` the world placement is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    [[nodiscard]] const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) {
        _localPosition = p;
        Touch();
    }
    [[nodiscard]] const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q) {
        _localRotation = glm::normalize(q);
        Touch();
    }
    [[nodiscard]] const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) {
        _localScale = s;
        Touch();
    }

    [[nodiscard]] glm::vec3 Position() const { return World().position; }
    void SetPosition(const glm::vec3& world);
    [[nodiscard]] glm::quat Rotation() const { return World().rotation; }
    void SetRotation(const glm::quat& world);
    /// The world scale as the product of the chain's local scales (exact without rotation shear).
    [[nodiscard]] glm::vec3 LossyScale() const { return World().scale; }

    [[nodiscard]] glm::vec3 EulerAngles() const { return ToEulerDegrees(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEulerDegrees(degrees)); }
    [[nodiscard]] glm::vec3 LocalEulerAngles() const { return ToEulerDegrees(_localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) {
        _localRotation = FromEulerDegrees(degrees);
        Touch();
    }

    [[nodiscard]] glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    [[nodiscard]] glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    [[nodiscard]] glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    /// Sets world position, rotation and scale at once (the local values follow from the parent).
    void SetWorldPlacement(const glm::vec3& position, const glm::quat& rotation,
                           const glm::vec3& scale);

    /// Turns the object about its own axis `localAxis` by `degrees`, after its current rotation.
    void RotateLocal(const glm::vec3& localAxis, float degrees);
    /// Turns the object so that Forward() points at `worldTarget`.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    [[nodiscard]] glm::mat4 LocalMatrix() const;
    [[nodiscard]] glm::mat4 LocalToWorldMatrix() const { return World().matrix; }
    [[nodiscard]] glm::mat4 WorldToLocalMatrix() const {
        return glm::inverse(LocalToWorldMatrix());
    }
    [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& local) const {
        return Rotation() * local;
    }
    [[nodiscard]] glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(Rotation()) * world;
    }

    static glm::quat FromEulerDegrees(const glm::vec3& degrees);
    static glm::vec3 ToEulerDegrees(const glm::quat& rotation);

    /// Change tracking for systems that mirror world poses (physics): every change of a local
    /// value or of the parent stamps the transform with the next value of one global clock.
    [[nodiscard]] static std::uint64_t ChangeClock() { return s_changeClock; }
    /// True when this transform or one of its ancestors changed after ChangeClock() read
    /// `clock`, that is when the world pose may differ from the one seen then.
    [[nodiscard]] bool ChangedSince(std::uint64_t clock) const;

private:
    friend class SceneObject;  // stamps re-parenting

    // The world values as the parent chain makes them, each from the parent's kept ones.
    struct WorldPose {
        glm::mat4 matrix{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

    void Touch() {
        _changeStamp = ++s_changeClock;
        InvalidateWorld();
    }
    [[nodiscard]] const WorldPose& World() const;
    // A stale transform's descendants are all stale (a pose is computed from its parent's), so
    // the walk down stops at the first one already stale.
    void InvalidateWorld();

    inline static std::uint64_t s_changeClock = 0;
    SceneObject& _owner;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    std::uint64_t _changeStamp = ++s_changeClock;
    mutable WorldPose _world;
    // The latest change stamp of the chain when _world was computed.
    mutable std::uint64_t _worldStamp = 0;
    mutable bool _worldStale = true;
};

}  // namespace Platform
