/*
 * Builds a copy of a four-object tree in small steps under a parent, then takes it, drops it or
 * destroys it partway. Advance does a limited number of steps and returns true once the copy is
 * complete, and Take finishes what is left and wakes the result. The recorded lifecycle calls show
 * that nothing wakes before Take.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "ContentFixture.h"
#include "platform/content/PreparedCopy.h"

namespace ContentTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PreparedCopyTest : public ContentFixture {
protected:
    PreparedCopyTest() { Write("Tree.json", kWakeOrderTree); }

    Platform::SceneObject& parent = engine.CreateObject("Levels");
};

TEST_F(PreparedCopyTest, BuiltInSlicesItSleepsUntilTakenThenWakesAsInstantiateWakes) {
    // An earlier sibling puts the copy at child index 1.
    engine.CreateObject("Before").SetParent(&parent);
    Platform::PreparedCopy copy(library.LoadTemplate("Tree.json"), parent);
    // Starts at 1 because the loop body is skipped for the Advance that returns true: seven
    // unfinished slices and the last one make 8.
    int slices = 1;
    while (!copy.Advance(1)) {
        ++slices;
        engine.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(slices, 8);  // four objects created, then the fields of each set
    ASSERT_EQ(parent.ChildCount(), 2u);
    Platform::SceneObject& built = parent.Child(1);
    EXPECT_FALSE(built.ActiveSelf());
    EXPECT_THAT(Probe::Calls(), IsEmpty());

    Platform::SceneObject& woken = copy.Take();

    EXPECT_EQ(&woken, &built);
    EXPECT_TRUE(woken.ActiveInHierarchy());
    EXPECT_THAT(Probe::Calls(),
                ElementsAre("EarlyAwake:Early", "Awake:Root", "OnEnable:Root", "Awake:Late",
                            "OnEnable:Late", "Awake:Early", "OnEnable:Early"));
    EXPECT_FALSE(woken.Find("Asleep")->ActiveSelf());
    EXPECT_EQ(woken.Find("Late")->GetComponent<Probe>()->partner,
              woken.Find("Early")->GetComponent<Probe>());
}

TEST_F(PreparedCopyTest, TakenHalfBuiltItFinishesFirst) {
    Platform::PreparedCopy copy(library.LoadTemplate("Tree.json"), parent);
    // Two of the eight steps are done here, so Take has to run the other six before it wakes
    // anything.
    copy.Advance(2);
    Platform::SceneObject& woken = copy.Take();
    EXPECT_EQ(woken.ChildCount(), 3u);
    EXPECT_NE(woken.Find("Late")->GetComponent<Probe>()->partner, nullptr);
    EXPECT_EQ(Probe::Calls().size(), 7u);
}

TEST_F(PreparedCopyTest, DroppedUntakenItGoesAtTheEndOfTheFrameWithoutALifecycleCall) {
    {
        Platform::PreparedCopy copy(library.LoadTemplate("Tree.json"), parent);
        copy.Advance(3);
    }
    // Dropping the copy only marks it for destruction, so the parent still counts it until the
    // frame ends.
    EXPECT_EQ(parent.ChildCount(), 1u);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_THAT(Probe::Calls(), IsEmpty());
}

TEST_F(PreparedCopyTest, ACopyDestroyedUnderItStopsBeingBuilt) {
    Platform::PreparedCopy underParent(library.LoadTemplate("Tree.json"), parent);
    Platform::PreparedCopy alone(library.LoadTemplate("Tree.json"), parent);
    underParent.Advance(1);
    alone.Advance(1);
    engine.DestroyImmediate(parent.Child(1));  // the second copy's root
    EXPECT_TRUE(underParent.Intact());
    EXPECT_FALSE(alone.Intact());
    EXPECT_FALSE(alone.Advance(100));

    // This copy's root is a child of the parent and goes with it.
    engine.DestroyImmediate(parent);
    EXPECT_FALSE(underParent.Intact());
    EXPECT_FALSE(underParent.Advance(100));
}

}  // namespace
}  // namespace ContentTest
