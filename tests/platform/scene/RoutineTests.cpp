/*
 * Steps an engine in frames of 0.1 seconds and reads the notes left by coroutines and by calls
 * delayed by name. A routine runs up to its first wait inside StartCoroutine; the scheduler then
 * resumes it at frame steps, so a wait of 0.15 ends on the second one. The presence and order of
 * notes show what was resumed and what was dropped. Deactivation, destruction, StopCoroutine and
 * exceptions end routines, while disabling the behaviour alone does not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

using Platform::Engine;
using Platform::Routine;
using ::testing::ElementsAre;

namespace {

constexpr float kFrame = 0.1f;

/// A behaviour whose routines write to a journal; "Ping" can be invoked by name.
class Runner : public Platform::Behaviour {
public:
    // Keeps a reference, so the vector has to outlive the behaviour.
    explicit Runner(std::vector<std::string>& journalOutside) : journal(journalOutside) {}
    std::vector<std::string>& journal;

    // The note is taken by value because a coroutine keeps its parameters in its frame across the
    // wait; a reference to the caller's temporary string would dangle on resumption.
    Routine WaitThenNote(float seconds, std::string note) {
        co_await Platform::WaitForSeconds{seconds};
        journal.push_back(note);
    }
    Routine RealtimeThenNote(float seconds, std::string note) {
        co_await Platform::WaitForSecondsRealtime{seconds};
        journal.push_back(note);
    }
    // Notes first and waits afterwards, so the first entry is written by StartCoroutine itself,
    // and one more resumption after the last note ends the loop.
    Routine EveryFrame(int frames) {
        for (int i = 0; i < frames; ++i) {
            journal.push_back("frame " + std::to_string(Platform::Time::FrameCount()));
            co_await Platform::NextFrame{};
        }
    }
    // The outer routine continues in the same frame in which the inner one ends: with 0.15 to
    // wait, both closing notes arrive on the second step.
    Routine Outer() {
        journal.push_back("outer begins");
        co_await WaitThenNote(0.15f, "inner done");
        journal.push_back("outer ends");
    }
    // The routine's frame owns a copy of the pointer, so the caller's use_count tells whether that
    // frame still exists. The wait of 100 seconds keeps it suspended through the few steps a test
    // takes.
    Routine HoldsGuard(std::shared_ptr<int> guard) {
        co_await Platform::WaitForSeconds{100.0f};
        journal.push_back(std::to_string(*guard));
    }
    Routine Throws() {
        co_await Platform::NextFrame{};
        throw std::runtime_error("boom");
    }
    // Awaits nothing itself; co_return is what makes it a coroutine. The routine it starts is
    // independent and outlives it.
    Routine StartsAnother() {
        StartCoroutine(WaitThenNote(0.0f, "started by a routine"));
        co_return;
    }

    void Ping() { journal.push_back("ping at " + std::to_string(Platform::Time::FrameCount())); }
    void Pong() { journal.push_back("pong"); }

    // Names outside this table are refused by Invoke, which the misspelt "Pnig" below relies on.
    const Platform::InvokeTable& Invokables() const override {
        static const auto table =
            Platform::InvokeTable::Of<Runner>({{"Ping", &Runner::Ping}, {"Pong", &Runner::Pong}});
        return table;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(kFrame);
        }
    }
    std::vector<std::string> journal;
    Engine engine;
    // Initialised from both members above, so it must be declared after them.
    Runner& runner = engine.CreateObject("Runner").AddComponent<Runner>(journal);
};

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
    runner.StartCoroutine(runner.WaitThenNote(0.25f, "done"));
    StepFrames(2);  // t = 0.2
    EXPECT_TRUE(runner.journal.empty());
    StepFrames(1);  // t = 0.3
    EXPECT_THAT(runner.journal, ElementsAre("done"));
}

// The count is 1 after the first step, so the note made by StartCoroutine reads "frame 1". The
// next two steps add "frame 2" and "frame 3", and the last lets the loop finish.
TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    StepFrames(1);
    runner.StartCoroutine(runner.EveryFrame(3));
    StepFrames(3);
    EXPECT_THAT(runner.journal, ElementsAre("frame 1", "frame 2", "frame 3"));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToTheEndFirst) {
    runner.StartCoroutine(runner.Outer());
    EXPECT_THAT(runner.journal, ElementsAre("outer begins"));
    StepFrames(2);
    EXPECT_THAT(runner.journal, ElementsAre("outer begins", "inner done", "outer ends"));
    EXPECT_EQ(engine.GetScheduler().RunningCount(runner), 0);
}

TEST_F(RoutineTest, ARoutineMayStartAnotherAndEnd) {
    runner.StartCoroutine(runner.StartsAnother());
    StepFrames(1);
    EXPECT_THAT(runner.journal, ElementsAre("started by a routine"));
    EXPECT_EQ(engine.GetScheduler().RunningCount(runner), 0);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsAndDelayedCallsButNotRealtimeWaits) {
    runner.StartCoroutine(runner.WaitThenNote(0.15f, "scaled"));
    runner.StartCoroutine(runner.RealtimeThenNote(0.15f, "realtime"));
    runner.Invoke("Pong", 0.15f);
    Platform::Time::SetTimeScale(0.0f);
    // Five steps are 0.5 real seconds, enough for the realtime wait, while scaled time stands
    // still. Two more steps at scale 1 bring scaled time to 0.2, past 0.15.
    StepFrames(5);
    EXPECT_THAT(runner.journal, ElementsAre("realtime"));
    Platform::Time::SetTimeScale(1.0f);
    StepFrames(2);
    // The delayed call and the routine fall due in the same frame, where delayed calls run first.
    EXPECT_THAT(runner.journal, ElementsAre("realtime", "pong", "scaled"));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndReleasesTheirLocals) {
    auto guard = std::make_shared<int>(7);
    runner.StartCoroutine(runner.HoldsGuard(guard));
    // One owner is this test, the other is the suspended routine's frame.
    EXPECT_EQ(guard.use_count(), 2);
    runner.Object().SetActive(false);
    EXPECT_EQ(guard.use_count(), 1) << "the routine's frame is destroyed";
    runner.Object().SetActive(true);
    StepFrames(3);
    EXPECT_TRUE(runner.journal.empty());
}

// Deactivating an ancestor deactivates the whole subtree: the routines of every behaviour in it
// stop, a disabled behaviour's too, and reactivating brings none of them back.
TEST_F(RoutineTest, DeactivatingAParentStopsTheRoutinesOfItsDescendants) {
    auto guard = std::make_shared<int>(3);
    Platform::SceneObject& child = runner.Object().CreateChild("Child");
    auto& childRunner = child.AddComponent<Runner>(journal);
    auto& grandchildRunner = child.CreateChild("Grandchild").AddComponent<Runner>(journal);
    childRunner.StartCoroutine(childRunner.HoldsGuard(guard));
    childRunner.StartCoroutine(childRunner.WaitThenNote(0.15f, "child"));
    grandchildRunner.StartCoroutine(grandchildRunner.WaitThenNote(0.15f, "grandchild"));
    // Disabling leaves the routine in place, so there is still one for the deactivation to stop.
    grandchildRunner.SetEnabled(false);

    runner.Object().SetActive(false);
    EXPECT_EQ(guard.use_count(), 1) << "the child's routine frame is destroyed";
    EXPECT_EQ(engine.GetScheduler().RunningCount(childRunner), 0);
    EXPECT_EQ(engine.GetScheduler().RunningCount(grandchildRunner), 0);
    runner.Object().SetActive(true);
    // Runs to 0.3, past the 0.15 at which a surviving routine would have written its note.
    StepFrames(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineTest, DisablingTheBehaviourAloneKeepsItsRoutines) {
    runner.StartCoroutine(runner.WaitThenNote(0.05f, "still runs"));
    runner.SetEnabled(false);
    StepFrames(1);
    EXPECT_THAT(runner.journal, ElementsAre("still runs"));
}

TEST_F(RoutineTest, RoutinesAndDelayedCallsOfADestroyedObjectNeverRun) {
    auto guard = std::make_shared<int>(1);
    // This local is gone before the fixture's engine, which works because the object that refers
    // to it is destroyed in the first step.
    std::vector<std::string> otherJournal;
    auto& other = engine.CreateObject("Other").AddComponent<Runner>(otherJournal);
    other.StartCoroutine(other.HoldsGuard(guard));
    other.StartCoroutine(other.WaitThenNote(0.15f, "routine"));
    other.Invoke("Pong", 0.15f);
    engine.Destroy(other.Object());
    StepFrames(1);  // destroyed at the end of this frame, before anything was due
    EXPECT_EQ(guard.use_count(), 1) << "the routine's frame went with its object";
    StepFrames(3);
    EXPECT_TRUE(otherJournal.empty());
}

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatRoutine) {
    // Both routines are due in the same frame and differ only by id, so stopping by behaviour or
    // by time would lose the second note.
    const Platform::RoutineId first = runner.StartCoroutine(runner.WaitThenNote(0.05f, "first"));
    runner.StartCoroutine(runner.WaitThenNote(0.05f, "second"));
    runner.StopCoroutine(first);
    StepFrames(1);
    EXPECT_THAT(runner.journal, ElementsAre("second"));
}

TEST_F(RoutineTest, AnExceptionDisablesItsBehaviourAndOthersRunOn) {
    Platform::LogCapture log;
    Runner& other = engine.CreateObject("Other").AddComponent<Runner>(journal);
    runner.StartCoroutine(runner.Throws());
    // A fault goes further than SetEnabled(false): it also ends the behaviour's other routines.
    // This one would be due on the second step, after the throw on the first.
    runner.StartCoroutine(runner.WaitThenNote(0.15f, "after the fault"));
    other.StartCoroutine(other.WaitThenNote(0.15f, "unaffected"));
    StepFrames(3);
    EXPECT_EQ(log.Count("Runner.routine failed: boom"), 1);
    EXPECT_FALSE(runner.Enabled());
    EXPECT_THAT(journal, ElementsAre("unaffected"));
}

// Requested in the opposite order to their due times: "Ping" at 0.05 falls in frame 1, "Pong" at
// 0.25 in frame 3.
TEST_F(RoutineTest, InvokeCallsByNameAfterTheDelayInDueOrder) {
    runner.Invoke("Pong", 0.25f);
    runner.Invoke("Ping", 0.05f);
    EXPECT_TRUE(runner.IsInvoking("Ping"));
    StepFrames(3);
    EXPECT_THAT(runner.journal, ElementsAre("ping at 1", "pong"));
    EXPECT_FALSE(runner.IsInvoking("Ping"));
}

TEST_F(RoutineTest, InvokeRepeatingAndCancel) {
    runner.InvokeRepeating("Ping", 0.1f, 0.2f);
    StepFrames(5);  // due at 0.1, 0.3, 0.5
    EXPECT_EQ(runner.journal.size(), 3u);
    runner.CancelInvoke("Ping");
    // The next call would be due at 0.7, within these steps, so an unchanged size shows the
    // cancellation.
    StepFrames(5);
    EXPECT_EQ(runner.journal.size(), 3u);
}

// The name is checked when Invoke is called, not a second later when the call would be due, and
// nothing stays scheduled. The catch block is there to inspect the message, which names both the
// method and the class.
TEST_F(RoutineTest, InvokeOfAnUnknownNameIsAnErrorAtTheCall) {
    try {
        runner.Invoke("Pnig", 1.0f);
        FAIL() << "expected an exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Pnig"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Runner"));
    }
    EXPECT_FALSE(runner.IsInvoking("Pnig"));
}

}  // namespace
