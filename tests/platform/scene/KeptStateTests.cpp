// The values the scene keeps instead of computing on every read: world poses, activity in the
// hierarchy and the lists of behaviours a frame visits. Each must follow every change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/scene/Engine.h"

using Platform::Engine;
using Platform::SceneObject;
using Platform::Transform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The world matrix from the local values alone, as nothing kept would give it.
glm::mat4 ChainMatrix(const Transform& t) {
    // The parent's matrix stands on the left, so a point passes through the local values first and
    // then through each ancestor up to the root.
    return t.Parent() ? ChainMatrix(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
}

// Compares what the transform has kept with the result worked out from scratch. Reading the pose
// also brings it up to date, so each call sets the stage for the next change: a pose that is kept
// and must be noticed as outdated.
void ExpectWorldFromChain(const Transform& t, const std::string& step) {
    const glm::mat4 expected = ChainMatrix(t);
    const glm::mat4 kept = t.LocalToWorldMatrix();
    // glm indexes a matrix by column; column 3 holds the translation, which is used for the
    // position check below.
    for (int column = 0; column < 4; ++column) {
        EXPECT_TRUE(glm::all(glm::epsilonEqual(kept[column], expected[column], 1e-4f)))
            << step << ": column " << column;
    }
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.Position(), glm::vec3(expected[3]), 1e-4f))) << step;
    // A w of 0 leaves the translation out, and normalising removes the stretch that a parent's
    // scale would add to the direction.
    const glm::vec3 forward = glm::normalize(glm::vec3(expected * glm::vec4(0, 0, 1, 0)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.Forward(), forward, 1e-4f))) << step;
}

class KeptStateTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(KeptStateTest, WorldPosesFollowEveryChangeAboveAndBelowAReadOne) {
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& middle = root.CreateChild("Middle");
    SceneObject& leaf = middle.CreateChild("Leaf");
    SceneObject& elsewhere = engine.CreateObject("Elsewhere");
    elsewhere.GetTransform().SetLocalPosition({-4, 0, 2});
    // An offset from the middle makes turns and scales above the leaf show in its position, not
    // only in its direction.
    leaf.GetTransform().SetLocalPosition({0, 0, 1});
    Transform& t = leaf.GetTransform();

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // Each change comes after a read of the leaf; one reads the middle alone between two
    // changes, so that an outdated leaf sits below an up-to-date parent when the second comes.
    const std::vector<Step> steps = {
        {"root moves",
         [&] {
             root.GetTransform().SetLocalPosition({10, 0, 0});
         }},
        {"root turns",
         [&] {
             root.GetTransform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"middle grows",
         [&] {
             middle.GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"root moves, middle is read, root moves again",
         [&] {
             root.GetTransform().SetLocalPosition({0, 5, 0});
             (void)middle.GetTransform().Position();
             root.GetTransform().SetLocalPosition({0, 3, 0});
         }},
        {"leaf turns itself",
         [&] {
             t.SetLocalEulerAngles({0, 45, 0});
         }},
        {"middle goes under another root keeping its local values",
         [&] { middle.SetParent(&elsewhere, false); }},
        {"the new root moves",
         [&] {
             elsewhere.GetTransform().SetLocalPosition({1, 1, 1});
         }},
        {"leaf placed in the world",
         [&] {
             // The position is given in world space, so the local one has to be worked out through
             // middle and elsewhere, which are above the leaf at this point.
             t.SetPosition({7, 0, 7});
         }},
        {"leaf goes to the root keeping its world place", [&] { leaf.SetParent(&root); }},
        {"the old parent moves, which is no longer above", [&] {
             // The leaf hangs from the root by now, so this must leave it at (7,0,7).
             middle.GetTransform().SetLocalPosition({50, 0, 0});
         }}};
    ExpectWorldFromChain(t, "start");
    for (const Step& step : steps) {
        step.change();
        ExpectWorldFromChain(t, step.name);
        // Middle is checked as well, since it has its own kept pose and stops being above the leaf
        // near the end.
        ExpectWorldFromChain(middle.GetTransform(), step.name);
    }
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.Position(), glm::vec3(7, 0, 7), 1e-4f)))
        << "the leaf kept its world place through the last two steps";
}

// Colliders are synced by ChangedSince, which a kept world pose answers without a walk up: after
// each change the leaf's pose is read (so it is kept again) before the question is asked.
TEST_F(KeptStateTest, ChangeStampsSeeEveryChangeAboveAKeptPose) {
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& middle = root.CreateChild("Middle");
    SceneObject& leaf = middle.CreateChild("Leaf");
    SceneObject& elsewhere = engine.CreateObject("Elsewhere");
    Transform& t = leaf.GetTransform();
    struct Step {
        const char* name;
        std::function<void()> change;
        bool leafChanged;
    };
    // The flag says whether the leaf's world pose should count as changed by that step. Moves of
    // objects that are not above the leaf at that moment must give false, which after the
    // reparenting includes the old root.
    const std::vector<Step> steps = {
        {"nothing", [] {}, false},
        {"root moves",
         [&] {
             root.GetTransform().SetLocalPosition({1, 0, 0});
         },
         true},
        {"middle moves, is read, then root moves",
         [&] {
             middle.GetTransform().SetLocalPosition({0, 1, 0});
             (void)middle.GetTransform().Position();
             root.GetTransform().SetLocalPosition({2, 0, 0});
         },
         true},
        {"an object elsewhere moves",
         [&] {
             elsewhere.GetTransform().SetLocalPosition({0, 0, 3});
         },
         false},
        {"middle goes under the other root", [&] { middle.SetParent(&elsewhere, false); }, true},
        {"the old root moves",
         [&] {
             root.GetTransform().SetLocalPosition({9, 9, 9});
         },
         false},
        {"the new root moves",
         [&] {
             elsewhere.GetTransform().SetLocalPosition({0, 0, 4});
         },
         true}};
    (void)t.Position();
    for (const Step& step : steps) {
        // The clock is taken anew in each round, so the question covers this step's change alone.
        // It is shared by all transforms, so moving an unrelated object may advance it, but must
        // not make the leaf report a change.
        const std::uint64_t before = Transform::ChangeClock();
        step.change();
        // Asked twice on purpose: first while the leaf's pose may be outdated, then after a read
        // has renewed it. The read must neither lose the change nor count as one itself, as the
        // step that does nothing shows.
        EXPECT_EQ(t.ChangedSince(before), step.leafChanged) << step.name << ", pose not read";
        (void)t.Position();
        EXPECT_EQ(t.ChangedSince(before), step.leafChanged) << step.name << ", pose kept";
    }
}

TEST_F(KeptStateTest, ActivityInTheHierarchyFollowsEveryChangeAbove) {
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& middle = root.CreateChild("Middle");
    SceneObject& leaf = middle.CreateChild("Leaf");
    SceneObject& off = engine.CreateObject("Off");
    off.SetActive(false);

    middle.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    // A new child has its own flag on, but takes its activity in the hierarchy from the inactive
    // ancestor.
    SceneObject& born = leaf.CreateChild("Born under an inactive one");
    EXPECT_FALSE(born.ActiveInHierarchy());
    EXPECT_TRUE(born.ActiveSelf());

    // Switched off while already inactive through middle, so that switching middle on again has to
    // stop at the leaf's own flag.
    leaf.SetActive(false);
    middle.SetActive(true);
    EXPECT_FALSE(leaf.ActiveInHierarchy()) << "its own flag is still off";
    EXPECT_FALSE(born.ActiveInHierarchy());
    leaf.SetActive(true);
    EXPECT_TRUE(born.ActiveInHierarchy());

    // The leaf takes its child along, so the object two levels below the new parent must follow
    // that parent's activity from here on.
    leaf.SetParent(&off);
    EXPECT_FALSE(born.ActiveInHierarchy()) << "moved under an inactive root";
    off.SetActive(true);
    EXPECT_TRUE(born.ActiveInHierarchy());
    // Only middle is still below the root, so it alone goes inactive with it.
    root.SetActive(false);
    EXPECT_TRUE(born.ActiveInHierarchy()) << "no longer under the root";
    EXPECT_FALSE(middle.ActiveInHierarchy());
}

// The three types below differ in which per-frame method they override, and each counts its own
// calls.
struct Updating : Platform::Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
};
struct LateUpdating : Platform::Behaviour {
    int lateUpdates = 0;
    void LateUpdate() override { ++lateUpdates; }
};
struct Still : Platform::Behaviour {
    int starts = 0;
    void Start() override { ++starts; }
};

TEST_F(KeptStateTest, AFrameVisitsOnlyTheBehavioursWithAnUpdateYetCallsEveryOne) {
    SceneObject& object = engine.CreateObject("Object");
    auto& updating = object.AddComponent<Updating>();
    auto& late = object.AddComponent<LateUpdating>();
    auto& still = object.AddComponent<Still>();
    auto& waiting = object.AddComponent<Updating>();
    // Disabled before its first frame, so it can't have been updated when the list is thinned out.
    waiting.SetEnabled(false);
    // New behaviours start on the list whatever they override; the frames that follow take off
    // those without an Update.
    EXPECT_EQ(engine.UpdatingCount(), 4U);

    for (int frame = 0; frame < 3; ++frame) {
        engine.Step(kFrame);
    }
    EXPECT_EQ(updating.updates, 3);
    // LateUpdate is called in each of the three frames although this behaviour no longer counts as
    // updating.
    EXPECT_EQ(late.lateUpdates, 3);
    EXPECT_EQ(still.starts, 1);
    EXPECT_EQ(engine.BehaviourCount(), 4U) << "every awake behaviour is still known";
    EXPECT_EQ(engine.UpdatingCount(), 2U) << "the two with an Update";

    waiting.SetEnabled(true);
    engine.Step(kFrame);
    EXPECT_EQ(waiting.updates, 1) << "kept while it had not been updated yet";
    // The reference updating is dead after this line; the count is read after another step.
    Engine::Get().DestroyImmediate(updating);
    engine.Step(kFrame);
    EXPECT_EQ(engine.UpdatingCount(), 1U);
    EXPECT_EQ(waiting.updates, 2);
}

TEST(BlockPool, LiveBlocksNeverShareBytesAndFreedOnesComeBack) {
    // Sizes lie on both sides of 64 and of kLargest, so neighbouring requests meet the pool's
    // limits from below and above.
    const std::size_t sizes[] = {
        1, 63, 64, 65, 200, 1000, Platform::BlockPool::kLargest, Platform::BlockPool::kLargest + 1};
    struct Live {
        unsigned char* bytes;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    for (int round = 0; round < 3; ++round) {
        for (const std::size_t size : sizes) {
            auto* bytes = static_cast<unsigned char*>(Platform::BlockPool::Allocate(size));
            // Within a round each block gets a different byte, 1 to 8 in the first, so a write
            // from one block into another shows up. Adding 1 keeps the fill from being zero, which
            // cleared memory would match.
            const auto fill = static_cast<unsigned char>(live.size() + 1);
            std::memset(bytes, fill, size);
            live.push_back({bytes, size, fill});
        }
        // Every other block goes back, so the next round reuses some amid live ones.
        for (std::size_t i = round % 2; i < live.size(); i += 2) {
            Platform::BlockPool::Release(live[i].bytes, live[i].size);
            // Only marked here and erased after the loop, as erasing at once would shift the
            // indices the loop steps through.
            live[i].bytes = nullptr;
        }
        std::erase_if(live, [](const Live& each) { return each.bytes == nullptr; });
    }
    for (const Live& each : live) {
        for (std::size_t i = 0; i < each.size; ++i) {
            ASSERT_EQ(each.bytes[i], each.fill) << "a block of " << each.size << " was overwritten";
        }
        // The pool is told the size on release, so it has to be the size that was allocated.
        Platform::BlockPool::Release(each.bytes, each.size);
    }
#if !defined(__SANITIZE_ADDRESS__)
    // Relies on the block freed last being handed out first for its size class, which 100 and 120
    // bytes share. The check is left out when the address sanitizer is on.
    void* first = Platform::BlockPool::Allocate(100);
    Platform::BlockPool::Release(first, 100);
    EXPECT_EQ(Platform::BlockPool::Allocate(120), first) << "same size class, block reused";
    Platform::BlockPool::Release(first, 120);
#endif
}

}  // namespace
