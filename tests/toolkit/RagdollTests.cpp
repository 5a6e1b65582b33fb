/*
 * Builds a ragdoll on a humanoid model and checks the bodies, colliders and joints it puts on the
 * bones, then how they react to hits, switching, clearing and falling. Bones are addressed by
 * their index in Ragdoll::_boneNames, which BoneTransform, BoneRigidbody and BoneCollider share.
 * Many tests make a model, call Build and read the parts back at once; the last one activates the
 * ragdoll and runs the engine for five seconds. Two tests go through content text instead, with
 * the parts already on the bones and no call to Build.
 */
#include "toolkit/Ragdoll.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "game/app/GameComponents.h"
#include "platform/app/PlatformComponents.h"
#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Trellis {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr float kDt = 1.0f / 60.0f;
// Indices into Ragdoll::_boneNames. The tests use bare numbers for other bones: 1 is the spine, 4
// a shin, 7 and 9 the upper arms, 10 a forearm.
constexpr std::size_t kHips = 0;
constexpr std::size_t kHead = 2;

// The sandbox's humanoid (scripts/make-models), the model the builder is made for.
class RagdollTest : public ::testing::Test {
protected:
    RagdollTest() {
        // The registry has to know the component types before content that names them is read.
        Platform::RegisterPlatformComponents(library.Registry());
        Brewline::RegisterGameComponents(library.Registry());
    }

    // Returns an unbuilt ragdoll on a new model for each call. The preset is set here because
    // Build sizes the colliders by it.
    Ragdoll& Model(Ragdoll::Preset preset = Ragdoll::Preset::Realistic) {
        Platform::SceneObject& model =
            Platform::Instantiate(*library.LoadTemplate("prefabs/models/Humanoid.json"));
        auto& ragdoll = model.AddComponent<Ragdoll>();
        ragdoll._preset = preset;
        return ragdoll;
    }

    static Platform::SceneObject& Bone(const Ragdoll& ragdoll, std::size_t index) {
        return ragdoll.BoneTransform(index)->Object();
    }

    Platform::Engine engine;
    Platform::ContentLibrary library{BREWLINE_SOURCE_DIR "/content"};
};

TEST_F(RagdollTest, BuildGivesEveryBoneItsPartsAndSharesTheWeight) {
    Ragdoll& ragdoll = Model();
    ragdoll.Build();
    ASSERT_TRUE(ragdoll._isBuilded());
    // In bone order: hips, spine, head, four leg parts, four arm parts. They add up to 3.9 × 2 +
    // 1.56 + 2.35 × 4 + 1.56 × 4 = 25.
    const std::array<float, Ragdoll::kBoneCount> masses{3.9f,  3.9f,  1.56f, 2.35f, 2.35f, 2.35f,
                                                        2.35f, 1.56f, 1.56f, 1.56f, 1.56f};
    float total = 0.0f;
    for (std::size_t i = 0; i < Ragdoll::kBoneCount; ++i) {
        SCOPED_TRACE(std::string(Ragdoll::_boneNames[i]));
        Platform::Rigidbody* body = ragdoll.BoneRigidbody(i);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(&body->Object(), &Bone(ragdoll, i));
        EXPECT_EQ(body->Object().Name(), Ragdoll::NameToBone(Ragdoll::_boneNames[i]));
        EXPECT_NEAR(body->Mass(), masses[i], 1e-4f);
        EXPECT_EQ(body->Drag(), 0.0f);
        EXPECT_FLOAT_EQ(body->AngularDrag(), 0.05f);
        EXPECT_EQ(ragdoll.BoneCollider(i)->AttachedRigidbody(), body);
        // The hips are the root that the other parts hang from, so they are the one bone without a
        // joint.
        EXPECT_EQ(Bone(ragdoll, i).GetComponent<Platform::CharacterJoint>() != nullptr, i != kHips);
        total += body->Mass();
    }
    EXPECT_NEAR(total, 25.0f, 1e-3f);
}

TEST_F(RagdollTest, JointsHangEachBoneFromItsParentPartWithItsLimits) {
    Ragdoll& ragdoll = Model();
    ragdoll.Build();
    struct Case {
        std::size_t bone;
        std::size_t parent;
        glm::vec3 axis;
        glm::vec3 swingAxis;
        std::array<float, 4> limits;
    };
    // The limits are low twist, high twist, swing 1 and swing 2, in degrees. Bones 4 and 6 bend
    // one way, from -80 to 0 with no swing. Both upper arms hang from the spine and have mirrored
    // swing axes, 1 on the left and -1 on the right.
    for (const Case& c : {Case{1, 0, {1, 0, 0}, {0, 0, 1}, {-20, 20, 10, 0}},
                          Case{2, 1, {1, 0, 0}, {0, 0, 1}, {-40, 25, 25, 0}},
                          Case{4, 3, {-1, 0, 0}, {0, 0, 1}, {-80, 0, 0, 0}},
                          Case{6, 5, {-1, 0, 0}, {0, 0, 1}, {-80, 0, 0, 0}},
                          Case{7, 1, {0, 0, -1}, {1, 0, 0}, {-70, 10, 50, 0}},
                          Case{9, 1, {0, 0, -1}, {-1, 0, 0}, {-70, 10, 50, 0}},
                          Case{10, 9, {-1, 0, 0}, {0, 0, -1}, {-90, 0, 0, 0}}}) {
        SCOPED_TRACE(std::string(Ragdoll::_boneNames[c.bone]));
        const auto* joint = Bone(ragdoll, c.bone).GetComponent<Platform::CharacterJoint>();
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->ConnectedBody(), ragdoll.BoneRigidbody(c.parent));
        EXPECT_EQ(joint->Axis(), c.axis);
        EXPECT_EQ(joint->SwingAxis(), c.swingAxis);
        // The outer parentheses are needed: the macro would otherwise split its arguments at the
        // commas inside the braces.
        EXPECT_EQ((std::array<float, 4>{joint->LowTwistLimit().limit, joint->HighTwistLimit().limit,
                                        joint->Swing1Limit().limit, joint->Swing2Limit().limit}),
                  c.limits);
        EXPECT_TRUE(joint->AutoConfigureConnectedAnchor());
        EXPECT_FALSE(joint->EnablePreprocessing());
        EXPECT_TRUE(joint->IsConnected());
    }
}

TEST_F(RagdollTest, ThePresetsSizeTheColliders) {
    Ragdoll& casual = Model(Ragdoll::Preset::Casual);
    casual.Build();
    // The cast also checks which shape the bone got: a wrong one gives null, and the assertion
    // stops the test before it is read.
    const auto* head = dynamic_cast<Platform::SphereCollider*>(casual.BoneCollider(kHead));
    ASSERT_NE(head, nullptr);
    EXPECT_FLOAT_EQ(head->Radius(), 0.197f);
    EXPECT_EQ(head->Center(), glm::vec3(0, 0.17f, 0.014f));
    const auto* hips = dynamic_cast<Platform::BoxCollider*>(casual.BoneCollider(kHips));
    ASSERT_NE(hips, nullptr);
    EXPECT_EQ(hips->Size(), glm::vec3(0.22f, 0.07f, 0.1f));
    // The two arms differ by 0.0001, which EXPECT_FLOAT_EQ tells apart, so the values must not be
    // merged.
    EXPECT_FLOAT_EQ(casual.BoneCollider(7)->Center().y, 0.052f) << "left upper arm";
    EXPECT_FLOAT_EQ(casual.BoneCollider(9)->Center().y, 0.0521f) << "right upper arm";
    const auto* shin = dynamic_cast<Platform::CapsuleCollider*>(casual.BoneCollider(4));
    ASSERT_NE(shin, nullptr);
    EXPECT_FLOAT_EQ(shin->Radius(), 0.0546f);
    EXPECT_FLOAT_EQ(shin->Height(), 0.218f);

    Ragdoll& realistic = Model(Ragdoll::Preset::Realistic);
    realistic.Build();
    const auto* realHead = dynamic_cast<Platform::SphereCollider*>(realistic.BoneCollider(kHead));
    ASSERT_NE(realHead, nullptr);
    EXPECT_FLOAT_EQ(realHead->Radius(), 0.123f);
    const auto* forearm = dynamic_cast<Platform::CapsuleCollider*>(realistic.BoneCollider(10));
    ASSERT_NE(forearm, nullptr);
    EXPECT_FLOAT_EQ(forearm->Height(), 0.4f);
    EXPECT_EQ(forearm->Center(), glm::vec3(0, 0.2f, 0));
}

// The pending force of each bone, nearest first.
std::vector<float> ForcesByNearness(const Ragdoll& ragdoll, const glm::vec3& from) {
    // Valid between Hit and the next engine step, since it reads forces that are still waiting to
    // be applied. Directions are dropped; the list keeps the order of ClosestBones.
    std::vector<float> forces;
    for (const std::size_t bone : ragdoll.ClosestBones(from).first) {
        forces.push_back(glm::length(ragdoll.BoneRigidbody(bone)->PendingForce()));
    }
    return forces;
}

TEST_F(RagdollTest, AHitPushesTheNearerBonesHarder) {
    const glm::vec3 from{0.3f, 0.6f, 2.0f};
    // Eleven bones give f = 1 for the nearest, falling by 0.1 to 0 for the farthest. Without
    // reaction the force is 100 × f. With it, it is 119 + 11.9 × f - 7 × f × f: 123.9 at f = 1,
    // 119 + 10.71 - 5.67 = 124.04 at f = 0.9, and 119 at f = 0.
    struct Case {
        bool reaction;
        float nearest;
        float second;
        float farthest;
    };
    // With reaction the curve peaks at f = 0.85: the second bone (f = 0.9) gets a hair more
    // than the nearest.
    for (const Case& c : {Case{false, 100.0f, 90.0f, 0.0f}, Case{true, 123.9f, 124.04f, 119.0f}}) {
        SCOPED_TRACE(c.reaction ? "with reaction" : "without reaction");
        // A fresh model for each case keeps the forces of the first hit out of the second.
        Ragdoll& ragdoll = Model();
        ragdoll.Build();
        ragdoll.Hit(from, 100.0f, c.reaction);
        const std::vector<float> forces = ForcesByNearness(ragdoll, from);
        EXPECT_NEAR(forces.front(), c.nearest, 1e-3f);
        EXPECT_NEAR(forces[1], c.second, 1e-3f);
        EXPECT_NEAR(forces.back(), c.farthest, 1e-3f);
        // The curve with reaction rises before it falls, so the order is checked without it.
        // Reading backwards turns the falling list into the ascending one is_sorted expects.
        EXPECT_TRUE(c.reaction || std::is_sorted(forces.rbegin(), forces.rend()));
        EXPECT_NEAR(forces[5], c.reaction ? 119.0f + 11.9f * 0.5f - 7.0f * 0.25f : 50.0f, 1e-3f);
        const std::size_t nearest = ragdoll.ClosestBones(from).first.front();
        const glm::vec3 away = glm::normalize(ragdoll.BoneTransform(nearest)->Position() - from);
        // Unit vectors with a dot product of 1 point the same way: the push goes from the hit
        // point towards the bone.
        EXPECT_NEAR(glm::dot(glm::normalize(ragdoll.BoneRigidbody(nearest)->PendingForce()), away),
                    1.0f, 1e-5f);
    }
}

TEST_F(RagdollTest, AHitAtABonesOwnPositionGivesThatBoneNoForce) {
    Ragdoll& ragdoll = Model();
    ragdoll.Build();
    const glm::vec3 head = ragdoll.BoneTransform(kHead)->Position();
    ragdoll.Hit(head, 100.0f, true);
    EXPECT_EQ(ragdoll.ClosestBones(head).first.front(), kHead);
    // Hit point and bone coincide, so there is no direction to push in, and normalising a zero
    // vector would give NaN. The force must be exactly zero instead.
    EXPECT_EQ(ragdoll.BoneRigidbody(kHead)->PendingForce(), glm::vec3(0.0f));
    EXPECT_GT(glm::length(ragdoll.BoneRigidbody(kHips)->PendingForce()), 100.0f);
}

TEST_F(RagdollTest, ToggleAppliesTheFlagRatherThanFlippingIt) {
    Ragdoll& ragdoll = Model();
    ragdoll.Build();
    // Physical means colliding and moved by forces; otherwise the collider is off and the body
    // kinematic. The two settings switch together.
    auto expectPhysical = [&](bool physical) {
        for (std::size_t i = 0; i < Ragdoll::kBoneCount; ++i) {
            EXPECT_EQ(ragdoll.BoneCollider(i)->Enabled(), physical);
            EXPECT_EQ(ragdoll.BoneRigidbody(i)->IsKinematic(), !physical);
        }
    };
    ragdoll.Toggle();
    expectPhysical(false);
    ragdoll._isActive = true;
    // The second call must change nothing; flipping the parts' state would make them kinematic
    // again.
    ragdoll.Toggle();
    ragdoll.Toggle();
    expectPhysical(true);
}

TEST_F(RagdollTest, ClearRemovesOneJointBodyAndColliderPerBoneAndKeepsTheTransforms) {
    Ragdoll& ragdoll = Model();
    ragdoll.Build();
    // Set to false beforehand so that the check below shows Clear turning it back on.
    ragdoll.showInspector = false;
    ragdoll.Clear();
    EXPECT_FALSE(ragdoll.HasRagdoll());
    EXPECT_FALSE(ragdoll._isBuilded());
    EXPECT_TRUE(ragdoll.showInspector);
    for (std::size_t i = 0; i < Ragdoll::kBoneCount; ++i) {
        SCOPED_TRACE(std::string(Ragdoll::_boneNames[i]));
        const Platform::SceneObject& bone = Bone(ragdoll, i);
        // Gone at once, with no engine step between, unlike the Animator that Activate removes.
        // The bone transforms must still be known to the ragdoll, as Bone relies on them.
        EXPECT_EQ(bone.GetComponent<Platform::CharacterJoint>(), nullptr);
        EXPECT_EQ(bone.GetComponent<Platform::Rigidbody>(), nullptr);
        EXPECT_EQ(bone.GetComponent<Platform::Collider>(), nullptr);
        EXPECT_EQ(ragdoll.BoneRigidbody(i), nullptr);
        EXPECT_EQ(ragdoll.BoneCollider(i), nullptr);
    }
    // Building again must put exactly one body on each bone, neither blocked nor doubled by
    // leftovers.
    ragdoll.Build();
    for (std::size_t i = 0; i < Ragdoll::kBoneCount; ++i) {
        EXPECT_EQ(Bone(ragdoll, i).GetComponents<Platform::Rigidbody>().size(), 1u);
    }
}

TEST_F(RagdollTest, ActivateNeedsABuiltRagdollAndRemovesTheAnimator) {
    Platform::LogCapture log;
    Ragdoll& ragdoll = Model();
    ragdoll.Activate();
    EXPECT_THAT(log.Texts(), ElementsAre("Ragdoll Not Builded"));
    EXPECT_FALSE(ragdoll._isActive);

    ragdoll.Build();
    auto& animator = ragdoll.Object().AddComponent<Platform::Animator>();
    ragdoll.Activate();
    EXPECT_TRUE(ragdoll._isActive);
    EXPECT_FALSE(ragdoll.BoneRigidbody(kHips)->IsKinematic());
    EXPECT_EQ(ragdoll.GetComponent<Platform::Animator>(), &animator) << "until the frame ends";
    engine.Step(kDt);
    EXPECT_EQ(ragdoll.GetComponent<Platform::Animator>(), nullptr);
    EXPECT_THAT(log.Texts(), ElementsAre("Ragdoll Not Builded"));

    // Reset by hand so that the check after the second call proves something; this time no
    // animator is left to remove.
    ragdoll._isActive = false;
    ragdoll.Activate();
    EXPECT_THAT(log.Texts(), ElementsAre("Ragdoll Not Builded", "Couldnt Find Animator"));
    EXPECT_TRUE(ragdoll._isActive) << "activated anyway";
}

TEST_F(RagdollTest, AModelWithoutABoneIsNotBuiltAndTheErrorNamesTheBone) {
    Platform::LogCapture log;
    Ragdoll& ragdoll = Model();
    Platform::SceneObject* shin =
        ragdoll.Object().Find("mixamorig:Hips/mixamorig:LeftUpLeg/mixamorig:LeftLeg");
    ASSERT_NE(shin, nullptr);
    // Build looks bones up by name, so renaming one hides it.
    shin->SetName("Shin");
    ragdoll.Build();
    EXPECT_FALSE(ragdoll._isBuilded());
    EXPECT_EQ(log.Count("mixamorig:LeftLeg"), 1u);
    // A missing bone leaves no half-built ragdoll: the bones that were found get no body either.
    EXPECT_EQ(ragdoll.Object().GetComponentInChildren<Platform::Rigidbody>(), nullptr);
}

// Bones as a designer saved them after building: bodies, colliders and a joint on the bones,
// nothing in the ragdoll's own fields.
std::string BuiltModel(bool twoRagdolls) {
    std::string bones;
    // The bones are direct children of the model, not nested as in the humanoid. Each has a box,
    // even where Build would choose another shape, and the spine alone has a joint, whose
    // connected body is given as a path to the hips.
    for (const std::string_view name : Ragdoll::_boneNames) {
        bones += std::string(bones.empty() ? "" : ",") + R"({"name": "mixamorig:)" +
                 std::string(name) + R"(", "components": [{"type": "Platform::BoxCollider"},
            {"type": "Platform::Rigidbody", "fields": {"mass": 2, "isKinematic": true}})" +
                 (name == "Spine" ? R"(, {"type": "Platform::CharacterJoint", "fields": {
                "connectedBody": {"path": "Model/mixamorig:Hips", "type": "Platform::Rigidbody"},
                "lowTwistLimit": -20, "highTwistLimit": 20, "swing1Limit": 10, "swing2Limit": 0}})"
                                  : "") +
                 "]}";
    }
    const std::string ragdoll = R"({"type": "Trellis::Ragdoll", "fields": {"_preset": "Casual"}})";
    return R"({"objects": [{"name": "Model", "components": [)" + ragdoll +
           (twoRagdolls ? "," + ragdoll : "") + R"(], "children": [)" + bones + "]}]}";
}

TEST_F(RagdollTest, ARagdollBuiltInContentIsBuiltAtRunTime) {
    Platform::SceneObject& model =
        Platform::Instantiate(*library.ParseText(BuiltModel(false), "prefabs/Model.json"));
    auto* ragdoll = model.GetComponent<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(ragdoll->_preset, Ragdoll::Preset::Casual);
    // No call to Build came before: the parts saved on the bones are enough for the ragdoll to
    // count as built.
    EXPECT_TRUE(ragdoll->_isBuilded());
    for (std::size_t i = 0; i < Ragdoll::kBoneCount; ++i) {
        ASSERT_NE(ragdoll->BoneRigidbody(i), nullptr);
        EXPECT_EQ(ragdoll->BoneCollider(i)->AttachedRigidbody(), ragdoll->BoneRigidbody(i));
        EXPECT_EQ(ragdoll->BoneTransform(i)->Object().Name(),
                  Ragdoll::NameToBone(Ragdoll::_boneNames[i]));
    }
    const auto* joint =
        ragdoll->BoneTransform(1)->Object().GetComponent<Platform::CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->ConnectedBody(), ragdoll->BoneRigidbody(kHips));
    EXPECT_EQ(joint->LowTwistLimit().limit, -20.0f);

    // The model has no Animator, which Activate reports as well, so the test looks for the one
    // message that must be absent instead of asking for an empty log.
    Platform::LogCapture log;
    ragdoll->Activate();
    EXPECT_EQ(log.Count("Ragdoll Not Builded"), 0u);
    EXPECT_FALSE(ragdoll->BoneRigidbody(kHips)->IsKinematic());
}

TEST_F(RagdollTest, ContentRefusesASecondRagdollOnOneObject) {
    // The refusal comes while the text is parsed, before anything is instantiated, and names the
    // file given as the second argument.
    try {
        (void)library.ParseText(BuiltModel(true), "prefabs/Model.json");
        FAIL() << "two ragdolls on one object loaded";
    } catch (const Platform::ContentError& error) {
        EXPECT_THAT(error.what(), HasSubstr("prefabs/Model.json"));
        EXPECT_THAT(error.what(), HasSubstr("at most one 'Trellis::Ragdoll'"));
    }
    EXPECT_EQ(library.Registry().Find("Trellis::Ragdoll")->MenuPath(), "Trellis/Ragdoll");
}

// The bone's turn from its rest pose relative to its parent part, in degrees.
float TurnFromRest(const Platform::Transform& bone, const glm::quat& rest) {
    // Uses the transform's direct parent, so the rest pose must have been taken against the same
    // one. A bone that has not turned gives the identity, and so 0 degrees.
    const glm::quat parent = bone.Parent()->Rotation();
    const glm::quat relative = glm::inverse(parent) * bone.Rotation();
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(rest) * relative)));
}

TEST_F(RagdollTest, AnActiveRagdollFallsAndItsJointsHoldWithinTheirLimits) {
    Platform::SceneObject& ground = engine.CreateObject("Ground");
    // The box is one unit high, so its top lies at y = 0; the model starts half a unit higher and
    // has room to drop.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<Platform::BoxCollider>(Platform::BoxCollider::Def{.size = {20, 1, 20}});
    Ragdoll& ragdoll = Model(Ragdoll::Preset::Casual);
    ragdoll.GetTransform().SetPosition({0, 0.5f, 0});
    ragdoll.Build();
    std::array<glm::quat, Ragdoll::kBoneCount> rest{};
    std::array<float, Ragdoll::kBoneCount> reach{};  // twist and swings summed, degrees
    // Starts at 1, as the hips have no joint. The rest pose has to be recorded before Activate
    // lets the bones move.
    for (std::size_t i = 1; i < Ragdoll::kBoneCount; ++i) {
        const Platform::Transform& bone = *ragdoll.BoneTransform(i);
        rest[i] = glm::inverse(bone.Parent()->Rotation()) * bone.Rotation();
        const auto* joint = bone.Object().GetComponent<Platform::CharacterJoint>();
        // An upper bound, as the whole turn cannot exceed the sum of its parts. Limits of -20, 20,
        // 10 and 0 give 30 degrees; -40, 25, 25 and 0 give 65.
        reach[i] = std::max(-joint->LowTwistLimit().limit, joint->HighTwistLimit().limit) +
                   joint->Swing1Limit().limit + joint->Swing2Limit().limit;
    }
    const float startHeight = ragdoll.BoneTransform(kHips)->Position().y;
    ragdoll.Activate();
    // Comes after Activate, since a kinematic body does not answer to forces. The hit point lies
    // 0.5 along z from the spine, so the spine is pushed towards negative z.
    ragdoll.Hit(ragdoll.BoneTransform(1)->Position() + glm::vec3(0, 0, 0.5f), 300.0f, false);

    float worst = -1000.0f;
    std::string worstBone;
    for (int frame = 0; frame < 300; ++frame) {
        engine.Step(kDt);
        for (std::size_t i = 1; i < Ragdoll::kBoneCount; ++i) {
            // Negative while the bone is within its reach. It is taken in each of the 300 frames,
            // so a brief overshoot counts as much as the final pose.
            const float over = TurnFromRest(*ragdoll.BoneTransform(i), rest[i]) - reach[i];
            if (over > worst) {
                worst = over;
                worstBone = std::string(Ragdoll::_boneNames[i]);
            }
        }
    }
    EXPECT_LT(worst, 3.0f) << worstBone << " turned past its limits by " << worst << " degrees";
    const float endHeight = ragdoll.BoneTransform(kHips)->Position().y;
    EXPECT_LT(endHeight, startHeight - 0.2f) << "it fell";
    EXPECT_GT(endHeight, 0.0f) << "on the ground, not through it";
    EXPECT_LT(glm::length(ragdoll.BoneRigidbody(kHips)->Velocity()), 0.05f) << "and came to rest";
}

}  // namespace
}  // namespace Trellis
