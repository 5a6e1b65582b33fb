#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class CharacterJoint;
class Transform;
}  // namespace Platform

namespace Trellis {

/// Turns a humanoid model into a physics ragdoll and back, and pushes it with a hit. Put it on
/// the model's root; at most one per object (content refuses a second).
///
/// The skeleton's eleven bones are named "mixamorig:" + one of `_boneNames`, found under the
/// model breadth-first (TransformExtensions::FindDeepChild); their index in that list is the
/// bone index used everywhere. Building gives each bone a collider and a rigid body, and every
/// bone but the hips a character joint hanging it from its parent part.
///
/// | state     | how                                                                       |
/// |-----------|---------------------------------------------------------------------------|
/// | not built | no rigid body on the hips (`_isBuilded` false)                            |
/// | built     | Build(); Clear() goes back                                                |
/// | animated  | Toggle() with `_isActive` false: kinematic bodies, colliders off          |
/// | physical  | Toggle() with `_isActive` true: dynamic bodies, colliders on              |
/// | active    | Activate(): the animator is destroyed and the bones are physical for good |
///
/// The bone arrays are not saved with content: they are linked again from the hierarchy when
/// the object wakes (and at every designer edit), so a ragdoll built in content is built at run
/// time too.
class Ragdoll : public Platform::Behaviour {
public:
    enum class Preset : std::int32_t { Realistic = 0, Casual = 1 };

    static constexpr std::size_t kBoneCount = 11;
    static constexpr std::string_view kBonePrefix = "mixamorig:";
    static constexpr std::array<std::string_view, kBoneCount> _boneNames{
        "Hips",     "Spine",   "Head",        "LeftUpLeg", "LeftLeg",     "RightUpLeg",
        "RightLeg", "LeftArm", "LeftForeArm", "RightArm",  "RightForeArm"};

    /// Whether the hips' rigid body exists (and is not destroyed).
    [[nodiscard]] bool _isBuilded() const;

    /// Create(), then the preset's sizes and masses. Logs an error naming the missing bones,
    /// and adds nothing, when the model lacks one. Build again only after Clear().
    void Build();
    /// Adds each bone's collider, rigid body and (but the hips) joint, in bone order.
    void Create();
    void BuildRealistic();
    void BuildCasual();
    /// Destroys at once each bone's joint, then rigid body, then collider; the body and
    /// collider arrays start afresh, the transforms stay.
    void Clear();
    /// Logs "Ragdoll Not Builded" and does nothing when not built. Otherwise destroys the
    /// object's animator (at the end of the frame; "Couldnt Find Animator" as a warning when
    /// there is none), sets `_isActive` and applies it (Toggle).
    void Activate();
    /// Applies `_isActive` to every bone (see the table); it does not flip it.
    void Toggle();
    /// Pushes each bone away from `position` with a continuous force (newtons) for the next
    /// physics step: the k-th nearest (k from 0) gets `force` × f, f = (10 − k) / 10, or with
    /// `reaction` 1.19 + 0.119 f − 0.07 f² (every bone about equally, the nearest hardest). A
    /// bone standing at `position` has no direction and gets nothing.
    void Hit(const glm::vec3& position, float force, bool reaction);
    /// Bone indices nearest first (ties in no set order), with the unit direction from
    /// `position` to each (zero for a bone closer than 0.00001).
    [[nodiscard]] std::pair<std::vector<std::size_t>, std::vector<glm::vec3>> ClosestBones(
        const glm::vec3& position) const;
    /// Whether the hips' rigid body is set (a plain pointer test).
    [[nodiscard]] bool HasRagdoll() const { return !_boneRbs[0].Is(nullptr); }
    void ShowInspector() { showInspector = true; }
    [[nodiscard]] static std::string NameToBone(std::string_view name);
    /// Twist low and high, swing 1 and 2, in degrees, each with bounciness and contact
    /// distance 0.
    static void SetLimits(Platform::CharacterJoint& cj, float low, float high, float swing1,
                          float swing2);

    /// Links the bone arrays from the hierarchy: a bone's body and transform when it has a
    /// rigid body, its collider when it has one.
    void Awake() override { Relink(); }
    void OnValidate() override { Relink(); }

    /// The linked parts of bone `index` (null when unset or destroyed).
    [[nodiscard]] Platform::Rigidbody* BoneRigidbody(std::size_t index) const {
        return _boneRbs.at(index).Get();
    }
    [[nodiscard]] Platform::Collider* BoneCollider(std::size_t index) const {
        return _boneCls.at(index).Get();
    }
    [[nodiscard]] Platform::Transform* BoneTransform(std::size_t index) const {
        return _boneTransforms.at(index);
    }

    bool _isActive = false;
    /// Total mass, kilograms; at least 0.
    float _weight = 25.0f;
    Preset _preset = Preset::Realistic;
    bool showInspector = true;

private:
    [[nodiscard]] Platform::Transform* FindBone(std::size_t index) const;
    [[nodiscard]] bool HasEveryBone() const;
    void Relink();
    void AddParts(std::size_t index, Platform::Transform& bone);
    void ApplySizes(Preset preset);

    std::array<Platform::Ref<Platform::Rigidbody>, kBoneCount> _boneRbs{};
    // Transforms live as long as their bones, which the model owns.
    std::array<Platform::Transform*, kBoneCount> _boneTransforms{};
    std::array<Platform::Ref<Platform::Collider>, kBoneCount> _boneCls{};
};

}  // namespace Trellis
