/*
 * Checks which trigger overlaps the world reports in a step, in what order, and when a pair may be
 * reported again. Objects are placed, a volume is switched on, and StepAndTake runs a step and
 * hands back the lines the recorders wrote. A line such as \"V<-A\" means V was told of A, and a
 * pair gives one line for either side, the volume's first. Leaving an overlap writes no line, so
 * the tests read OverlapCount or a later new entry to see that a pair has ended.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"

namespace PhysicsTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TriggerTest = PhysicsTest;

TEST_F(TriggerTest, VolumeSwitchedOnOverTwoCollidersReportsEachOnceToBothSides) {
    Box("A", {0.5f, 0, 0});
    Box("B", {-0.5f, 0, 0});
    Box("Far", {10, 0, 0});
    Platform::SceneObject& volume = Volume("V", {0, 0, 0});
    // The volume is still switched off here, so it reports nothing although A and B already lie
    // inside it.
    EXPECT_THAT(StepAndTake(), IsEmpty());

    volume.SetActive(true);
    EXPECT_THAT(StepAndTake(), ElementsAre("V<-A", "A<-V", "V<-B", "B<-V"));
    // The count is of pairs, not of calls: four lines were written for two pairs.
    EXPECT_EQ(World().OverlapCount(), 2u);
    EXPECT_THAT(StepAndTake(), IsEmpty()) << "a pair that stays overlapping reports nothing more";
}

TEST_F(TriggerTest, VolumesSwitchedOnInOneFrameReportInThatOrderThenCollidersInSceneOrder) {
    Platform::SceneObject& board = engine.CreateObject("Board");
    Box("C1", {0, 0, 0}, &board);
    Box("C2", {1.5f, 0, 0}, &board);
    Platform::SceneObject& second = Volume("Second", {0.8f, 0, 0});
    Platform::SceneObject& first = Volume("First", {0.8f, 0, 0});
    engine.Step(kDt);

    // First was made after Second but is switched on before it, so the expected order can come
    // only from the switching on.
    first.SetActive(true);
    second.SetActive(true);
    // Of the two triggers, the later one (Second) is the volume of their pair.
    EXPECT_THAT(StepAndTake(), ElementsAre("First<-C1", "C1<-First", "First<-C2", "C2<-First",
                                           "Second<-C1", "C1<-Second", "Second<-C2", "C2<-Second",
                                           "Second<-First", "First<-Second"));
}

TEST_F(TriggerTest, CollidersReportInSceneOrderWhateverTheOrderTheyWereMadeIn) {
    Platform::SceneObject& tray = Box("Tray", {0, 0, 0});
    Platform::SceneObject& lid = Box("Lid", {0, 0.2f, 0}, &tray);
    Box("Cup", {0, -0.2f, 0}, &lid);
    Box("Spoon", {0.2f, 0, 0}, &tray).SetSiblingIndex(0);  // made last, first child of Tray
    Box("Saucer", {-0.2f, 0, 0}).SetSiblingIndex(0);       // made last, first root
    Platform::SceneObject& volume = Volume("V", {0, 0, 0});
    volume.SetActive(true);
    std::vector<std::string> volumeSide;
    // The colliders' own lines are dropped, because the order of the volume's side is what is
    // compared.
    for (const std::string& line : StepAndTake()) {
        if (line.starts_with("V<-")) {
            volumeSide.push_back(line);
        }
    }
    // Scene order goes depth first, a parent before its children and siblings by index. The order
    // of making was Tray, Lid, Cup, Spoon, Saucer.
    EXPECT_THAT(volumeSide, ElementsAre("V<-Saucer", "V<-Tray", "V<-Spoon", "V<-Lid", "V<-Cup"));
}

TEST_F(TriggerTest, PairsWithinAnObjectOrAlongItsAncestryAreSilent) {
    Platform::SceneObject& cup = Box("Cup", {0, 0, 0});
    // The neighbour's box starts at x = 0.7, inside this radius of 1 but clear of the cup's own
    // box, which ends at 0.5.
    cup.AddComponent<Platform::SphereCollider>(
        Platform::SphereCollider::Def{.radius = 1.0f, .isTrigger = true});  // same object
    Platform::SceneObject& child = Volume("Detector", {0, 0, 0}, &cup);     // descendant
    Platform::SceneObject& grandchild = Box("Model", {0, 0, 0}, &child);    // descendant's child
    Platform::SceneObject& neighbour = Box("Neighbour", {1.2f, 0, 0});
    (void)grandchild;
    (void)neighbour;

    child.SetActive(true);
    // Only the neighbour meets the cup's volumes: the one on the cup, then the detector.
    EXPECT_THAT(StepAndTake(), ElementsAre("Cup<-Neighbour", "Neighbour<-Cup",
                                           "Detector<-Neighbour", "Neighbour<-Detector"));
}

TEST_F(TriggerTest, DisabledOrDeactivatedColliderLeavesTheOverlapAndCanEnterAgain) {
    Platform::SceneObject& cup = Box("Cup", {0, 0, 0});
    Platform::SceneObject& volume = Volume("V", {0.5f, 0, 0});
    volume.SetActive(true);
    ASSERT_THAT(StepAndTake(), ElementsAre("V<-Cup", "Cup<-V"));

    auto* collider = cup.GetComponent<Platform::BoxCollider>();
    collider->SetEnabled(false);
    EXPECT_THAT(StepAndTake(), IsEmpty());
    // No line is written when a pair ends, so the count is what shows that it has.
    EXPECT_EQ(World().OverlapCount(), 0u);
    collider->SetEnabled(true);
    EXPECT_THAT(StepAndTake(), ElementsAre("V<-Cup", "Cup<-V"));

    cup.SetActive(false);
    EXPECT_THAT(StepAndTake(), IsEmpty());
    cup.SetActive(true);
    EXPECT_THAT(StepAndTake(), ElementsAre("V<-Cup", "Cup<-V"));

    // Off and on again with no step between must still count as a fresh start, though the cup
    // never moved.
    volume.SetActive(false);
    volume.SetActive(true);
    EXPECT_THAT(StepAndTake(), ElementsAre("V<-Cup", "Cup<-V")) << "a volume switched on again";
}

TEST_F(TriggerTest, CollidersFollowTheirTransformsIntoAndOutOfOverlap) {
    Platform::SceneObject& cell = engine.CreateObject("Cell");
    Platform::SceneObject& cup = Box("Cup", {0, 0, 0}, &cell);
    Platform::SceneObject& volume = Volume("V", {5, 0, 0});
    volume.SetActive(true);
    EXPECT_THAT(StepAndTake(), IsEmpty());

    // The cup now spans x 3.5 to 4.5, and the volume at 5 reaches down to about 4.
    cell.GetTransform().SetPosition({4.0f, 0, 0});  // the parent carries the cup in
    EXPECT_THAT(StepAndTake(), ElementsAre("V<-Cup", "Cup<-V"));
    // Relative to the cell at 4 this puts the cup at x = 1, well short of the volume.
    cup.GetTransform().SetLocalPosition({-3.0f, 0, 0});  // out again
    EXPECT_THAT(StepAndTake(), IsEmpty());
    EXPECT_EQ(World().OverlapCount(), 0u) << "separation is seen in the step it happens";
    // Ten times as wide, the cup spans x -4 to 6 around its centre at 1.
    cup.GetTransform().SetLocalScale({10.0f, 1, 1});  // grown back into the volume
    EXPECT_THAT(StepAndTake(), ElementsAre("V<-Cup", "Cup<-V"));
}

TEST_F(TriggerTest, ShapesTouchOnlyWhenTheyReallyOverlap) {
    // Boxes of the fattened broadphase meet long before the shapes do.
    struct Case {
        const char* what;
        glm::vec3 position;
        bool overlaps;
    };
    // The sphere's radius is about 1 and the box's half size 0.5. At 1.45 the near face is at
    // 0.95, inside; at 1.56 it is at 1.06, outside. At (1.3, 1.3) the nearest edge is 0.8 away on
    // both axes, 1.13 in all, so it misses although both distances are below 1. At (1, 1) it is
    // 0.71 away and hits.
    const Case cases[] = {
        {"box face inside the sphere", {1.45f, 0, 0}, true},
        {"box face just outside the sphere", {1.56f, 0, 0}, false},
        {"box corner outside the sphere on the diagonal", {1.3f, 1.3f, 0}, false},
        {"the sphere's centre deep inside the box", {0.1f, 0, 0}, true},
        {"box edge inside the sphere on the diagonal", {1.0f, 1.0f, 0}, true},
    };
    Platform::SceneObject& volume = Volume("V", {0, 0, 0});
    volume.SetActive(true);
    for (const Case& c : cases) {
        Platform::SceneObject& box = Box("Box", c.position);
        engine.Step(kDt);
        EXPECT_EQ(World().OverlapCount(), c.overlaps ? 1u : 0u) << c.what;
        // The box must go before the next case, or its overlap would be counted there too.
        engine.DestroyImmediate(box);
    }
}

TEST_F(TriggerTest, CapsuleVolumeRunsAlongLocalY) {
    Platform::SceneObject& volume = Recorded("V", {0, 0, 0});
    volume.SetActive(false);
    // The height includes the round ends, so the capsule reaches y = 2 and meets Above, whose
    // underside is at 1.7. Beside starts at x = 0.5, beyond the radius of 0.25.
    volume.AddComponent<Platform::CapsuleCollider>(
        Platform::CapsuleCollider::Def{.radius = 0.25f, .height = 4.0f, .isTrigger = true});
    Box("Above", {0, 2.2f, 0});
    Box("Beside", {1.0f, 0, 0});
    volume.SetActive(true);
    EXPECT_THAT(StepAndTake(), ElementsAre("V<-Above", "Above<-V"));

    volume.GetTransform().SetEulerAngles({0, 0, 90});  // now along x
    // Turned, the capsule reaches x = 2 and takes in Beside. Above has dropped out, which writes
    // no line.
    EXPECT_THAT(StepAndTake(), ElementsAre("V<-Beside", "Beside<-V"));
}

// A handler that switches a collider off must not leave calls for it in the same step.
class Disabler : public Platform::Behaviour {
public:
    // Holds a reference to the caller's pointer, not a copy, so the target can be chosen after
    // this behaviour is built. The caller's variable must outlive the steps in which the handler
    // may run.
    explicit Disabler(Platform::Collider*& target) : _target(target) {}
    void OnTriggerEnter(Platform::Collider&) override {
        if (_target) {
            _target->Object().SetActive(false);
        }
    }

private:
    Platform::Collider*& _target;
};

TEST_F(TriggerTest, HandlerThatDeactivatesAColliderCancelsItsPendingCalls) {
    Platform::Collider* victim = nullptr;
    Platform::SceneObject& volume = Volume("V", {0, 0, 0});
    volume.AddComponent<Disabler>(victim);
    Box("A", {0.5f, 0, 0});
    victim = Box("B", {-0.5f, 0, 0}).GetComponent<Platform::BoxCollider>();
    volume.SetActive(true);
    // B overlaps the volume in the same step, but the handler for A switches it off first, so
    // neither side of the V and B pair is called.
    EXPECT_THAT(StepAndTake(), ElementsAre("V<-A", "A<-V"));
}

// A handler that builds colliders (a piece copied where a cup lands): the world makes room for
// them at the next step, never under the calls of this step still to be delivered.
class ColliderBuilder : public Platform::Behaviour {
public:
    void OnTriggerEnter(Platform::Collider&) override {
        for (int i = 0; i < 500; ++i) {
            Platform::SceneObject& built = Platform::Engine::Get().CreateObject("Built");
            // The boxes stand 3 apart from x = 100 onwards, so none of them comes near the volume
            // at the origin.
            built.GetTransform().SetPosition({100.0f + 3.0f * static_cast<float>(i), 0, 0});
            built.AddComponent<Platform::BoxCollider>();
        }
    }
};

TEST_F(TriggerTest, HandlerThatBuildsCollidersLeavesTheOtherCallsOfTheStepWhole) {
    Platform::SceneObject& volume = Volume("V", {0, 0, 0});
    volume.AddComponent<ColliderBuilder>();
    Box("A", {0.5f, 0, 0});
    Box("B", {-0.5f, 0, 0});
    volume.SetActive(true);
    // The handler has run by the time A's pair is done, yet B's pair must still arrive complete
    // and in order.
    EXPECT_THAT(StepAndTake(), ElementsAre("V<-A", "A<-V", "V<-B", "B<-V"));
}

}  // namespace
}  // namespace PhysicsTest
