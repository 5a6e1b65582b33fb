/*
 * Fits named bones with colliders, rigidbodies and joints, then switches them between kinematic
 * and simulated and pushes them on a hit. Build checks that every bone exists, lets Create add the
 * parts, and applies the preset's sizes and masses. Relink instead fills the handles from parts
 * already on the bones. The arrays _boneCls, _boneRbs and _boneTransforms share one bone index
 * with the constant tables, and Toggle, ApplySizes and Hit reach the parts through them. Activate
 * needs a body on bone 0, so Build or Relink has to come first.
 */
#include "toolkit/Ragdoll.h"

#include <algorithm>
#include <numeric>

#include <glm/geometric.hpp>

#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "toolkit/TransformExtensions.h"

namespace Trellis {
namespace {

enum class Shape : std::uint8_t { Box, Sphere, Capsule };

// One past the last bone index, so it cannot be mistaken for a real parent.
constexpr std::size_t kNoParent = Ragdoll::kBoneCount;

// `parent` is an index into this same table and must be lower than the row's own, because AddParts
// reads the parent's body while it makes the joint.
struct JointRow {
    Shape shape;
    glm::vec3 axis;
    glm::vec3 swingAxis;
    std::size_t parent;  // kNoParent: no joint
    float low, high, swing1, swing2;
};

// Bone order of _boneNames. The two legs share their axes; the arms and forearms mirror theirs.
constexpr std::array<JointRow, Ragdoll::kBoneCount> kJoints{{
    {Shape::Box, {}, {}, kNoParent, 0, 0, 0, 0},
    {Shape::Box, {1, 0, 0}, {0, 0, 1}, 0, -20, 20, 10, 0},
    {Shape::Sphere, {1, 0, 0}, {0, 0, 1}, 1, -40, 25, 25, 0},
    {Shape::Capsule, {-1, 0, 0}, {0, 0, 1}, 0, -20, 70, 30, 0},
    {Shape::Capsule, {-1, 0, 0}, {0, 0, 1}, 3, -80, 0, 0, 0},
    {Shape::Capsule, {-1, 0, 0}, {0, 0, 1}, 0, -20, 70, 30, 0},
    {Shape::Capsule, {-1, 0, 0}, {0, 0, 1}, 5, -80, 0, 0, 0},
    {Shape::Capsule, {0, 0, -1}, {1, 0, 0}, 1, -70, 10, 50, 0},
    {Shape::Capsule, {1, 0, 0}, {0, 0, -1}, 7, -90, 0, 0, 0},
    {Shape::Capsule, {0, 0, -1}, {-1, 0, 0}, 1, -70, 10, 50, 0},
    {Shape::Capsule, {-1, 0, 0}, {0, 0, -1}, 9, -90, 0, 0, 0},
}};

// Shares of the total weight; the same in both presets, adding up to 1.
constexpr std::array<float, Ragdoll::kBoneCount> kMassShares{
    0.156f, 0.156f, 0.0624f, 0.094f, 0.094f, 0.094f, 0.094f, 0.0624f, 0.0624f, 0.0624f, 0.0624f};

// A box's size, a sphere's radius in size.x, a capsule's radius and height in size.x, size.y.
struct SizeRow {
    glm::vec3 center;
    glm::vec3 size;
};

// Rows are matched to bones by index alone, so the order must stay that of kJoints: row 2 is the
// sphere there, and only its size.x is read.
constexpr std::array<SizeRow, Ragdoll::kBoneCount> kRealistic{{
    {{0, 0.02f, -0.02f}, {0.3f, 0.12f, 0.2f}},
    {{0, 0.15f, 0}, {0.3f, 0.3f, 0.2f}},
    {{0, 0.1f, 0.026f}, {0.123f, 0, 0}},
    {{0, 0.22f, 0}, {0.13f, 0.45f, 0}},
    {{0, 0.26f, 0}, {0.13f, 0.52f, 0}},
    {{0, 0.22f, 0}, {0.13f, 0.45f, 0}},
    {{0, 0.26f, 0}, {0.13f, 0.52f, 0}},
    {{0, 0.116f, 0}, {0.058f, 0.23f, 0}},
    {{0, 0.2f, 0}, {0.08f, 0.4f, 0}},
    {{0, 0.116f, 0}, {0.058f, 0.23f, 0}},
    {{0, 0.2f, 0}, {0.08f, 0.4f, 0}},
}};

// The right upper arm's centre is 0.0521 high, the left one's 0.052.
constexpr std::array<SizeRow, Ragdoll::kBoneCount> kCasual{{
    {{0, 0.01f, 0}, {0.22f, 0.07f, 0.1f}},
    {{0, 0.07f, 0}, {0.22f, 0.14f, 0.1f}},
    {{0, 0.17f, 0.014f}, {0.197f, 0, 0}},
    {{0, 0.09f, 0}, {0.056f, 0.186f, 0}},
    {{0, 0.109f, 0}, {0.0546f, 0.218f, 0}},
    {{0, 0.09f, 0}, {0.056f, 0.186f, 0}},
    {{0, 0.109f, 0}, {0.0546f, 0.218f, 0}},
    {{0, 0.052f, 0}, {0.0261f, 0.104f, 0}},
    {{0, 0.13f, 0}, {0.052f, 0.263f, 0}},
    {{0, 0.0521f, 0}, {0.0261f, 0.104f, 0}},
    {{0, 0.13f, 0}, {0.052f, 0.263f, 0}},
}};

Platform::Collider& AddCollider(Platform::SceneObject& bone, Shape shape) {
    switch (shape) {
        case Shape::Box:
            return bone.AddComponent<Platform::BoxCollider>();
        case Shape::Sphere:
            return bone.AddComponent<Platform::SphereCollider>();
        case Shape::Capsule:
            break;
    }
    return bone.AddComponent<Platform::CapsuleCollider>();
}

// Goes by the collider's run-time type, not by kJoints, so a collider of some other type gets its
// centre and no size.
void Size(Platform::Collider& collider, const SizeRow& row) {
    collider.SetCenter(row.center);
    if (auto* box = dynamic_cast<Platform::BoxCollider*>(&collider)) {
        box->SetSize(row.size);
    } else if (auto* sphere = dynamic_cast<Platform::SphereCollider*>(&collider)) {
        sphere->SetRadius(row.size.x);
    } else if (auto* capsule = dynamic_cast<Platform::CapsuleCollider*>(&collider)) {
        capsule->SetRadius(row.size.x);
        capsule->SetHeight(row.size.y);
    }
}

template <typename T>
void DestroyFirst(Platform::SceneObject& bone) {
    if (T* part = bone.GetComponent<T>()) {
        Platform::Engine::Get().DestroyImmediate(*part);
    }
}

// Share of a hit's force by nearness, rank 0 being the closest bone. Without `reaction` it falls
// in a straight line from 1 at rank 0 to 0 at rank 10, and a higher rank would reverse the push.
// With it, the share barely varies: 1.239 at rank 0 and 1.19 at rank 10.
float HitShare(std::size_t rank, bool reaction) {
    const float f = (10.0f - static_cast<float>(rank)) / 10.0f;
    return reaction ? 1.19f + 0.119f * f - 0.07f * f * f : f;
}

}  // namespace

// Bone 0 stands for the whole set; the other entries are not checked.
bool Ragdoll::_isBuilded() const {
    return _boneRbs[0].Get() != nullptr;
}

std::string Ragdoll::NameToBone(std::string_view name) {
    return std::string(kBonePrefix) + std::string(name);
}

Platform::Transform* Ragdoll::FindBone(std::size_t index) const {
    return Extension::TransformExtensions::FindDeepChild(GetTransform(),
                                                         NameToBone(_boneNames.at(index)));
}

// Gathers all the missing names before logging, so one error lists everything that has to be
// renamed or added.
bool Ragdoll::HasEveryBone() const {
    std::string missing;
    for (std::size_t i = 0; i < kBoneCount; ++i) {
        if (!FindBone(i)) {
            missing += (missing.empty() ? "" : ", ") + NameToBone(_boneNames[i]);
        }
    }
    if (!missing.empty()) {
        Platform::Log::Error("Ragdoll on \"" + Object().Path() + "\": no bone named " + missing);
    }
    return missing.empty();
}

// The check comes before Create so that a missing bone leaves the object untouched, rather than
// half built with joints whose parent has no body. AddParts overwrites the handles without
// removing earlier parts, so Clear belongs before a second Build.
void Ragdoll::Build() {
    if (!HasEveryBone()) {
        return;
    }
    Create();
    if (_preset == Preset::Casual) {
        BuildCasual();
    } else if (_preset == Preset::Realistic) {
        BuildRealistic();
    }
}

void Ragdoll::Create() {
    for (std::size_t i = 0; i < kBoneCount; ++i) {
        if (Platform::Transform* bone = FindBone(i)) {
            AddParts(i, *bone);
        }
    }
}

// Joints hang from bodies made earlier in the same pass: bone order puts every parent first.
void Ragdoll::AddParts(std::size_t index, Platform::Transform& bone) {
    const JointRow& row = kJoints[index];
    _boneCls[index] = AddCollider(bone.Object(), row.shape);
    _boneRbs[index] = bone.Object().AddComponent<Platform::Rigidbody>();
    _boneTransforms[index] = &bone;
    // The root has a body and a collider but nothing to hang from.
    if (row.parent == kNoParent) {
        return;
    }
    // Row 8 names parent 7, for example, so its joint connects to the body stored one step earlier
    // in Create's loop.
    auto& joint =
        bone.Object().AddComponent<Platform::CharacterJoint>(Platform::CharacterJoint::Def{
            .axis = row.axis,
            .swingAxis = row.swingAxis,
            .connectedBody = _boneRbs[row.parent].Get(),
            .autoConfigureConnectedAnchor = true,
            .enablePreprocessing = false,
        });
    SetLimits(joint, row.low, row.high, row.swing1, row.swing2);
}

void Ragdoll::BuildRealistic() {
    ApplySizes(Preset::Realistic);
}
void Ragdoll::BuildCasual() {
    ApplySizes(Preset::Casual);
}

void Ragdoll::ApplySizes(Preset preset) {
    // Any preset other than Casual takes the realistic sizes.
    const auto& sizes = preset == Preset::Casual ? kCasual : kRealistic;
    for (std::size_t i = 0; i < kBoneCount; ++i) {
        if (Platform::Collider* collider = _boneCls[i].Get()) {
            Size(*collider, sizes[i]);
        }
        if (Platform::Rigidbody* body = _boneRbs[i].Get()) {
            // A negative weight counts as 0. A weight of 80 gives bone 0 a mass of 80 × 0.156 =
            // 12.48.
            body->SetMass(std::max(0.0f, _weight) * kMassShares[i]);
            body->SetDrag(0.0f);
            body->SetAngularDrag(0.05f);
        }
    }
}

// The joint goes first: a body cannot leave while a joint hangs from it.
void Ragdoll::Clear() {
    // Finds the bones by name instead of through the handles, so parts are removed even when the
    // arrays are empty, as before a Relink.
    for (std::size_t i = 0; i < kBoneCount; ++i) {
        if (Platform::Transform* bone = FindBone(i)) {
            DestroyFirst<Platform::CharacterJoint>(bone->Object());
            DestroyFirst<Platform::Rigidbody>(bone->Object());
            DestroyFirst<Platform::Collider>(bone->Object());
        }
    }
    // _boneTransforms keeps its entries; a later Hit still ranks the bones but finds no bodies to
    // push.
    _boneRbs = {};
    _boneCls = {};
    ShowInspector();
}

void Ragdoll::Activate() {
    if (!_isBuilded()) {
        Platform::Log::Error("Ragdoll Not Builded");
        return;
    }
    // The animator is destroyed, not disabled, so clearing _isActive and calling Toggle does not
    // bring it back. Its absence only logs a warning and activation goes on.
    if (auto* animator = GetComponent<Platform::Animator>()) {
        Platform::Engine::Get().Destroy(*animator);
    } else {
        Platform::Log::Warning("Couldnt Find Animator");
    }
    // Set before the call because Toggle reads it.
    _isActive = true;
    Toggle();
}

// Applies _isActive to the parts and does not flip it: true enables the colliders and lets physics
// move the bodies, false disables the colliders and makes the bodies kinematic. Empty handles are
// skipped.
void Ragdoll::Toggle() {
    for (std::size_t i = 0; i < kBoneCount; ++i) {
        if (Platform::Collider* collider = _boneCls[i].Get()) {
            collider->SetEnabled(_isActive);
        }
        if (Platform::Rigidbody* body = _boneRbs[i].Get()) {
            body->SetIsKinematic(!_isActive);
        }
    }
}

// Returns the bone indices from nearest to farthest, with the unit directions from `position` to
// each bone in that same order, so directions[k] belongs to bone order[k] and not to bone k.
std::pair<std::vector<std::size_t>, std::vector<glm::vec3>> Ragdoll::ClosestBones(
    const glm::vec3& position) const {
    std::vector<std::size_t> order(kBoneCount);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<float> distance(kBoneCount, 0.0f);
    for (std::size_t i = 0; i < kBoneCount; ++i) {
        // A bone without a transform counts as distance 0 and sorts to the front, with a zero
        // direction.
        distance[i] =
            _boneTransforms[i] ? glm::distance(_boneTransforms[i]->Position(), position) : 0.0f;
    }
    // The stable sort leaves equally distant bones in bone order, so the ranks are repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return distance[a] < distance[b]; });
    std::vector<glm::vec3> directions;
    for (const std::size_t i : order) {
        const glm::vec3 away =
            _boneTransforms[i] ? _boneTransforms[i]->Position() - position : glm::vec3(0.0f);
        const float length = glm::length(away);
        // A point on the bone itself has no direction, and dividing by its length would give NaN;
        // the zero vector means no push. An offset of (0, 3, 4) gives (0, 0.6, 0.8).
        directions.push_back(length < 0.00001f ? glm::vec3(0.0f) : away / length);
    }
    return {order, directions};
}

// Pushes each body away from `position`, weaker with rank: a force of 100 without `reaction` gives
// the nearest bone 100 and the next one 90.
void Ragdoll::Hit(const glm::vec3& position, float force, bool reaction) {
    const auto [bones, directions] = ClosestBones(position);
    for (std::size_t rank = 0; rank < bones.size(); ++rank) {
        if (Platform::Rigidbody* body = _boneRbs[bones[rank]].Get()) {
            body->AddForce(directions[rank] * HitShare(rank, reaction) * force);
        }
    }
}

void Ragdoll::SetLimits(Platform::CharacterJoint& cj, float low, float high, float swing1,
                        float swing2) {
    cj.SetLowTwistLimit({low, 0.0f, 0.0f});
    cj.SetHighTwistLimit({high, 0.0f, 0.0f});
    cj.SetSwing1Limit({swing1, 0.0f, 0.0f});
    cj.SetSwing2Limit({swing2, 0.0f, 0.0f});
}

// An entry whose part is not found keeps its previous value. The transform is stored only together
// with a body, so a bone that has just a collider does not gain a position for ClosestBones.
void Ragdoll::Relink() {
    for (std::size_t i = 0; i < kBoneCount; ++i) {
        Platform::Transform* bone = FindBone(i);
        if (!bone) {
            continue;
        }
        if (auto* body = bone->Object().GetComponent<Platform::Rigidbody>()) {
            _boneRbs[i] = body;
            _boneTransforms[i] = bone;
        }
        if (auto* collider = bone->Object().GetComponent<Platform::Collider>()) {
            _boneCls[i] = collider;
        }
    }
}

}  // namespace Trellis
