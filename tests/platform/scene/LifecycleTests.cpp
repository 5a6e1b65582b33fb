/*
 * Drives a real engine frame by frame and checks the order of the lifecycle calls that behaviours
 * write to a journal. Fixture tests build scene objects, attach probes that append entries such as
 * "a.Awake", advance time with Step and match the journal against an exact sequence; clearing it
 * narrows a check to the calls that follow. The later tests create their own engine, so that its
 * shutdown, errors thrown by behaviours and a second thread come under control of the test body.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "support/Probe.h"

using Platform::Engine;
using ::testing::ElementsAre;
using Testing::Probe;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each test, so every one starts with a fresh engine and an
// empty journal.
class LifecycleTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the engine, whose shutdown still writes to it
    // Members are destroyed in reverse order of declaration, so this has to stay below the
    // journal.
    Engine engine;
};

// The journal is not cleared before the first step, so the second match covers the whole history:
// Start ran once, after OnEnable and before Update. ElementsAre compares the full list in order,
// and an extra call fails as much as a missing one.
TEST_F(LifecycleTest, AwakeThenOnEnableAtOnceThenStartBeforeFirstUpdateNextFrame) {
    engine.CreateObject("A").AddComponent<Probe>(journal, "a");
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));

    engine.Step(kFrame);
    EXPECT_THAT(journal,
                ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));

    journal.clear();
    engine.Step(kFrame);
    EXPECT_THAT(journal, ElementsAre("a.Update", "a.LateUpdate"));
}

// The orders 0, -5 and 10 are added out of sequence and the lowest sits on a child, so neither
// insertion order nor hierarchy could give the expected list. Awake and OnEnable run as a pair for
// each behaviour, not as two passes over the batch.
TEST_F(LifecycleTest, ExecutionOrderRulesAwakeOfOneBatchAndEveryUpdate) {
    Platform::SceneObject& root = engine.CreateObject("Root");
    {
        // The held calls run in this object's destructor, so the inner scope must close before the
        // journal is compared.
        Engine::ActivationBatch batch(engine);
        root.AddComponent<Probe>(journal, "zero", 0);
        root.CreateChild("Child").AddComponent<Probe>(journal, "framework", -5);
        root.AddComponent<Probe>(journal, "late", 10);
        EXPECT_TRUE(journal.empty()) << "a batch holds Awake until it ends";
    }
    EXPECT_THAT(journal, ElementsAre("framework.Awake", "framework.OnEnable", "zero.Awake",
                                     "zero.OnEnable", "late.Awake", "late.OnEnable"));
    journal.clear();
    // The first frame also contains the three Start calls; its entries are thrown away to leave a
    // frame of updates alone.
    engine.Step(kFrame);
    journal.clear();
    engine.Step(kFrame);
    // LateUpdate is a second pass: it begins after the last Update and follows the same order
    // again.
    EXPECT_THAT(journal, ElementsAre("framework.Update", "zero.Update", "late.Update",
                                     "framework.LateUpdate", "zero.LateUpdate", "late.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectGetsAwakeOnlyWhenFirstActivated) {
    Platform::SceneObject& parent = engine.CreateObject("Parent");
    parent.SetActive(false);
    // The child is never deactivated itself. Its parent's state alone holds back Awake, and
    // activating the parent delivers the calls inside SetActive, without a step.
    Platform::SceneObject& child = parent.CreateChild("Child");
    auto& probe = child.AddComponent<Probe>(journal, "c");
    engine.Step(kFrame);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(probe.IsAwake());

    parent.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable"));

    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"))
        << "Awake runs once; later activations only enable";
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotEnabledOrStarted) {
    Platform::SceneObject& object = engine.CreateObject("A");
    // On an active object AddComponent would run Awake and OnEnable at once, before
    // SetEnabled(false) could be called.
    object.SetActive(false);
    auto& probe = object.AddComponent<Probe>(journal, "a");
    probe.SetEnabled(false);
    object.SetActive(true);
    engine.Step(kFrame);
    EXPECT_THAT(journal, ElementsAre("a.Awake"));

    // Start was postponed, not lost: it runs in the first frame after enabling, ahead of Update.
    probe.SetEnabled(true);
    engine.Step(kFrame);
    EXPECT_THAT(journal,
                ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

// The victim's probe has order 5, so its Update comes after the request made in the same frame. It
// still gets Start, Update and LateUpdate, and only then OnDisable and OnDestroy.
TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    struct Destroyer : Platform::Behaviour {
        Platform::SceneObject* victim = nullptr;
        bool victimExistedAfterRequest = false;
        void Update() override {
            if (victim) {
                Engine::Get().Destroy(*victim);
                // The victim may still be read here because Destroy only marks it until the frame
                // ends. The pointer is cleared next, so no later Update follows it to a destroyed
                // object.
                victimExistedAfterRequest = victim->IsDestroyPending();
                victim = nullptr;
            }
        }
    };
    Platform::SceneObject& victim = engine.CreateObject("Victim");
    victim.AddComponent<Probe>(journal, "v", 5);  // updates after the destroyer
    auto& destroyer = engine.CreateObject("Destroyer").AddComponent<Destroyer>();
    destroyer.victim = &victim;
    journal.clear();

    engine.Step(kFrame);
    EXPECT_TRUE(destroyer.victimExistedAfterRequest);
    EXPECT_THAT(journal,
                ElementsAre("v.Start", "v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"));
    EXPECT_EQ(engine.ActiveScene().Find("Victim"), nullptr);
}

// Only the child carries a probe, so the entries show that destruction reaches down from the
// parent. No step is taken, which sets this apart from Destroy.
TEST_F(LifecycleTest, DestroyImmediateTakesEffectAtOnceWithChildren) {
    Platform::SceneObject& parent = engine.CreateObject("Parent");
    parent.CreateChild("Child").AddComponent<Probe>(journal, "c");
    journal.clear();
    // Taken while the object exists; afterwards the plain reference dangles and the Ref is what
    // can still be asked.
    Platform::Ref<Platform::SceneObject> ref(parent);

    engine.DestroyImmediate(parent);
    EXPECT_THAT(journal, ElementsAre("c.OnDisable", "c.OnDestroy"));
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_TRUE(engine.ActiveScene().Roots().empty());
}

// OnDestroy pairs with Awake: an object that was inactive from before the probe was attached
// leaves no entry at all, not even OnDisable.
TEST_F(LifecycleTest, OnDestroyIsNotCalledForNeverAwokenBehaviours) {
    Platform::SceneObject& object = engine.CreateObject("Sleeping");
    object.SetActive(false);
    object.AddComponent<Probe>(journal, "s");
    engine.DestroyImmediate(object);
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Platform::Behaviour {
        // Null until the test fills it in; that must happen before the first step, because Update
        // dereferences it.
        std::vector<std::string>* journal = nullptr;
        // Without this flag each frame would add another probe, and the second step would journal
        // a new Awake and OnEnable.
        bool spawned = false;
        void Update() override {
            if (!spawned) {
                spawned = true;
                Object().AddComponent<Probe>(*journal, "late");
            }
        }
    };
    auto& spawner = engine.CreateObject("S").AddComponent<Spawner>();
    spawner.journal = &journal;
    engine.Step(kFrame);
    EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable"))
        << "no Update or LateUpdate before its Start";
    journal.clear();
    engine.Step(kFrame);
    EXPECT_THAT(journal, ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

// The engine makes room for the Starts of the behaviours made at the end of the frame: a Start
// that builds many must not move the list of Starts being run under the ones after it.
TEST_F(LifecycleTest, AStartThatBuildsManyBehavioursLeavesTheOtherStartsOfItsFrameWhole) {
    struct Builder : Platform::Behaviour {
        void Start() override {
            for (int i = 0; i < 500; ++i) {
                // A plain Behaviour writes nothing to the journal, so after 500 additions b's
                // three entries are still the whole expected list.
                Object().CreateChild("Built").AddComponent<Platform::Behaviour>();
            }
        }
    };
    engine.CreateObject("Builder").AddComponent<Builder>();
    engine.CreateObject("B").AddComponent<Probe>(journal, "b");
    journal.clear();
    engine.Step(kFrame);
    EXPECT_THAT(journal, ElementsAre("b.Start", "b.Update", "b.LateUpdate"));
}

TEST_F(LifecycleTest, ApplicationPauseReachesEveryAwakeBehaviour) {
    engine.CreateObject("A").AddComponent<Probe>(journal, "a");
    Platform::SceneObject& off = engine.CreateObject("Off");
    off.SetActive(false);
    off.AddComponent<Probe>(journal, "never-awoken");
    journal.clear();
    // No step follows, so the entries prove that the notice is delivered inside the call. The
    // second call also returns the static pause state to false.
    Platform::Application::NotifyPause(true);
    Platform::Application::NotifyPause(false);
    EXPECT_THAT(journal, ElementsAre("a.Pause", "a.Resume"));
    EXPECT_FALSE(Platform::Application::IsPaused());
}

// The manager is created first yet destroyed last: shutdown tears down the level's scene before
// the persistent one, so a level behaviour can still find the manager in its OnDestroy.
TEST(EngineShutdown, DestroysEveryScenePersistentOneIncluded) {
    std::vector<std::string> journal;
    {
        Engine engine;
        Platform::SceneObject& manager = engine.CreateObject("Manager");
        engine.DontDestroyOnLoad(manager);
        manager.AddComponent<Probe>(journal, "m");
        engine.CreateObject("Level").AddComponent<Probe>(journal, "l");
        EXPECT_EQ(&manager.GetScene(), &engine.PersistentScene());
    }
    EXPECT_THAT(journal, ElementsAre("m.Awake", "m.OnEnable", "l.Awake", "l.OnEnable",
                                     "l.OnDisable", "l.OnDestroy", "m.OnDisable", "m.OnDestroy"));
    EXPECT_EQ(Engine::Current(), nullptr);
}

}  // namespace

namespace {

// Throws from one chosen hook, routine or delayed call; a sibling probe shows the rest of the
// game goes on.
class FaultyBehaviour : public Platform::Behaviour {
public:
    // Must be set before the chosen hook runs. For Awake and OnEnable that means while an
    // activation batch still holds them back.
    std::string failingHook;
    int updates = 0;

    void Awake() override { FailIf("Awake"); }
    void OnEnable() override { FailIf("OnEnable"); }
    void Start() override {
        // Checked first, so a failing Start schedules neither the routine nor the delayed call.
        // With another hook chosen, both are scheduled and throw only if their own name is the
        // chosen one.
        FailIf("Start");
        StartCoroutine(FailNextFrame());
        Invoke("Fail", 0.0f);
    }
    void Update() override {
        // Counted before the check, so the Update that throws is included.
        ++updates;
        FailIf("Update");
    }
    void OnDisable() override { FailIf("OnDisable"); }
    void Fail() { FailIf("Fail"); }

    // Invoke looks methods up by text in this table, so "Fail" has to be listed for the call in
    // Start. The static local is built once, and the returned reference stays valid.
    const Platform::InvokeTable& Invokables() const override {
        static const auto table =
            Platform::InvokeTable::Of<FaultyBehaviour>({{"Fail", &FaultyBehaviour::Fail}});
        return table;
    }

private:
    Platform::Routine FailNextFrame() const {
        // Suspending first makes the error surface when the engine resumes the routine, not inside
        // Start.
        co_await Platform::NextFrame{};
        FailIf("routine");
    }
    void FailIf(const char* hook) const {
        if (failingHook == hook) {
            throw std::out_of_range("level index -1");
        }
    }
};

TEST(FaultyBehaviour, ItsErrorIsLoggedOnceWithItsPathAndTheGameRunsOn) {
    // Each way the engine calls a behaviour: its lifecycle, a routine, a delayed call by name.
    for (const char* hook : {"Awake", "OnEnable", "Start", "Update", "routine", "Fail"}) {
        SCOPED_TRACE(hook);
        std::vector<std::string> journal;
        Platform::LogCapture log;
        {
            Engine engine;
            Platform::SceneObject& level = engine.CreateObject("Level");
            // Set inside the batch and read after the frames. A fault disables the behaviour
            // without destroying it, so the pointer holds until the engine's scope ends.
            FaultyBehaviour* faulty = nullptr;
            {
                // A loaded tree: the hooks run as the batch ends, in its destructor.
                Engine::ActivationBatch batch(engine);
                faulty = &level.CreateChild("Board").AddComponent<FaultyBehaviour>();
                faulty->failingHook = hook;
                level.AddComponent<Probe>(journal, "sibling");
            }
            for (int frame = 0; frame < 4; ++frame) {
                engine.Step(kFrame);
            }
            EXPECT_FALSE(faulty->Enabled());
            // The bound is 2 because the routine resumes a frame after Start, when one or two
            // updates may have run.
            EXPECT_LE(faulty->updates, 2) << "a faulty behaviour gets no more updates";
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "sibling.Update"), 4);
        }
        // Counted after the engine is gone, so a second failure logged during shutdown would be
        // noticed too.
        EXPECT_EQ(log.Count("failed"), 1);
        EXPECT_EQ(log.Count("Level/Board: "), 1);
        EXPECT_EQ(log.Count(std::string("FaultyBehaviour.") + hook +
                            " failed: level index -1; the behaviour is disabled"),
                  1);
    }
}

// Gone before its error reaches the engine: the error is still logged, without the object's
// path, and nothing of the destroyed behaviour is touched; the game runs on.
class DestroysItselfThenFails : public Platform::Behaviour {
public:
    void Update() override {
        // From here on the behaviour counts as destroyed, so the throw must not use any member.
        Engine::Get().DestroyImmediate(Object());
        throw std::runtime_error("the board is gone");
    }
};

TEST(FaultyBehaviour, OneDestroyedInItsOwnCallIsLoggedWithoutBeingTouched) {
    std::vector<std::string> journal;
    Platform::LogCapture log;
    {
        Engine engine;
        engine.CreateObject("Doomed").AddComponent<DestroysItselfThenFails>();
        engine.CreateObject("Level").AddComponent<Probe>(journal, "sibling");
        for (int frame = 0; frame < 3; ++frame) {
            engine.Step(kFrame);
        }
        EXPECT_EQ(engine.FindObjectOfType<DestroysItselfThenFails>(), nullptr);
    }
    EXPECT_EQ(log.Count("a behaviour destroyed in its Update failed: the board is gone"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "sibling.Update"), 3);
}

// A loader thread makes and drops behaviours of its own (the components of templates it reads):
// they are not the engine's, and touching its lists from there would race with its frame.
TEST(EngineThread, BehavioursMadeOnAnotherThreadAreNotTheEngines) {
    std::vector<std::string> journal;  // outlives the engine, which journals its OnDestroy
    std::vector<std::string> loaderJournal;
    Platform::Engine engine;
    engine.CreateObject("board").AddComponent<Testing::Probe>(journal, "board");
    // Starts as true, so the check passes only if the thread really ran and found no engine.
    bool loaderSawAnEngine = true;
    std::thread loader([&] {
        loaderSawAnEngine = Platform::Engine::Current() != nullptr;
        // Built and destroyed on the loader thread without AddComponent, while the main thread's
        // engine is alive.
        const Testing::Probe prototype(loaderJournal, "prototype");
    });
    // Joining orders the loader's writes before the reads below, and before the step, which would
    // meet any entry the prototype had left in the engine's lists.
    loader.join();

    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(loaderSawAnEngine);
    EXPECT_EQ(Platform::Engine::Current(), &engine);
    EXPECT_THAT(journal, ::testing::Contains("board.Update"));
    EXPECT_TRUE(loaderJournal.empty()) << "the engine never called the loader's behaviour";
}

}  // namespace
