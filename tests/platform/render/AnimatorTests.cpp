// The animation controller: named triggers between states, clips that move objects by offsets
// from their rest pose, cross-fades, and events that carry the firing clip's weight.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

constexpr float kDt = 0.05f;

class EventLog : public Behaviour, public IAnimationEventReceiver {
public:
    std::vector<AnimationEvent> events;
    void OnAnimationEvent(const AnimationEvent& event) override { events.push_back(event); }
};

class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        box = &engine.CreateObject("Box");
        box->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        lid = &box->CreateChild("Lid");
        animator = &box->AddComponent<Animator>();
        animator->SetPreset(AnimatorPreset::Box);
        log = &box->AddComponent<EventLog>();
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kDt) {
            engine.Step(kDt);
        }
    }

    Engine engine;
    SceneObject* box = nullptr;
    SceneObject* lid = nullptr;
    Animator* animator = nullptr;
    EventLog* log = nullptr;
};

TEST_F(AnimatorFixture, TriggersMoveBetweenStatesAndWaitForTheStateThatAllowsThem) {
    engine.Step(kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    // "Stop" is only allowed from Moving: it stays set until the box moves.
    animator->SetTrigger("Stop");
    engine.Step(kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Stop"));

    animator->SetTrigger("Moving");
    engine.Step(kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Moving");
    engine.Step(kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Stopped");
    EXPECT_FALSE(animator->IsTriggerSet("Stop"));

    LogCapture capture;
    animator->SetTrigger("Jump");
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
    EXPECT_EQ(capture.Count("\"Jump\""), 1);
}

TEST_F(AnimatorFixture, ClipsMoveObjectsByOffsetsFromTheirRestPose) {
    animator->SetTrigger("Moving");
    Run(0.25f);  // half a bob period: the top
    EXPECT_NEAR(box->GetTransform().LocalPosition().y, 2.08f, 0.005f);
    EXPECT_FLOAT_EQ(box->GetTransform().LocalPosition().x, 1.0f);

    animator->SetTrigger("Pack");
    Run(0.5f);  // the lid closes and stays shut; the box is back at rest
    EXPECT_FLOAT_EQ(box->GetTransform().LocalPosition().y, 2.0f);
    const glm::quat shut = Transform::FromEulerDegrees({-180.0f, 0.0f, 0.0f});
    EXPECT_NEAR(std::abs(glm::dot(lid->GetTransform().LocalRotation(), shut)), 1.0f, 1e-4f);
    EXPECT_EQ(animator->CurrentStateName(), "Packed");
}

// Colliders and world poses below an animated object follow its change stamp: a clip that has
// come to rest must not mark it changed every step, while a playing one must.
TEST_F(AnimatorFixture, ASettledPoseLeavesTheTransformsUnchanged) {
    animator->SetTrigger("Moving");
    Run(0.1f);
    std::uint64_t before = Transform::ChangeClock();
    engine.Step(kDt);
    EXPECT_TRUE(box->GetTransform().ChangedSince(before)) << "the bob moves the box";

    animator->SetTrigger("Pack");
    Run(1.0f);
    ASSERT_EQ(animator->CurrentStateName(), "Packed");
    before = Transform::ChangeClock();
    Run(0.2f);
    EXPECT_FALSE(box->GetTransform().ChangedSince(before));
    EXPECT_FALSE(lid->GetTransform().ChangedSince(before));
}

TEST_F(AnimatorFixture, DisabledAnimatorsHoldTheirPose) {
    animator->SetTrigger("Moving");
    Run(0.1f);
    const float held = box->GetTransform().LocalPosition().y;
    EXPECT_GT(held, 2.01f) << "the bob had lifted the box from its rest at 2";
    animator->SetEnabled(false);
    Run(0.2f);
    EXPECT_FLOAT_EQ(box->GetTransform().LocalPosition().y, held);
    animator->SetEnabled(true);
    Run(0.1f);
    EXPECT_NE(box->GetTransform().LocalPosition().y, held) << "enabled again, it moves on";
}

// A walk and a run, each with a footstep at 0.12 s of a 0.4 s loop, cross-faded over 0.2 s.
AnimatorController Locomotion() {
    AnimationClip walk = AnimationClip::Still("Walk");
    walk.length = 0.4f;
    walk.events = {{.time = 0.12f, .functionName = "OnFootstep"}};
    AnimationClip run = walk;
    run.name = "Run";
    AnimationClip land = AnimationClip::Still("Land");
    land.loop = false;
    land.events = {{.time = 0.0f, .functionName = "OnLand", .intParameter = 7}};
    return {.states = {{.name = "Walk", .clip = walk},
                       {.name = "Run", .clip = run},
                       {.name = "Land", .clip = land}},
            .transitions = {{.trigger = "Run", .to = "Run", .duration = 0.2f},
                            {.trigger = "Land", .to = "Land", .duration = 0.0f}}};
}

TEST_F(AnimatorFixture, EventsFireEveryLoopAndCarryTheWeightOfTheClipThatFiredThem) {
    animator->SetController(Locomotion());
    Run(0.8f);  // two loops of the walk
    ASSERT_EQ(log->events.size(), 2u);
    EXPECT_EQ(log->events[0].functionName, "OnFootstep");
    EXPECT_EQ(log->events[0].clipName, "Walk");
    EXPECT_FLOAT_EQ(log->events[0].weight, 1.0f);

    // 0.8 s in, the run starts and fades in over 0.2 s. Three steps later (weights 0.75 and
    // 0.25) the run's step at 0.12 s and the walk's at 0.92 s fire in the same step.
    log->events.clear();
    animator->SetTrigger("Run");
    Run(0.15f);
    ASSERT_EQ(log->events.size(), 2u);
    EXPECT_TRUE(animator->IsInTransition());
    for (const AnimationEvent& event : log->events) {
        EXPECT_NEAR(event.weight, event.clipName == "Run" ? 0.75f : 0.25f, 1e-4f) << event.clipName;
    }
    Run(0.2f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(animator->StateWeight("Run"), 1.0f);

    // An event at a clip's very start fires on its first step, with its parameters.
    log->events.clear();
    animator->SetTrigger("Land");
    engine.Step(kDt);
    ASSERT_EQ(log->events.size(), 1u);
    EXPECT_EQ(log->events[0].functionName, "OnLand");
    EXPECT_EQ(log->events[0].intParameter, 7);
}

}  // namespace
}  // namespace Platform
