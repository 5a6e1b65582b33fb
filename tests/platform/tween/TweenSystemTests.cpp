/*
 * Runs the tween system inside a real Engine and checks the values it writes, frame by frame. Time
 * moves only through engine.Step in steps of 1/60 s, so frame counts stand for durations: 0.35 s
 * is 21 frames. A typical test starts a tween, steps to just before the frame in which it is due,
 * then steps over it and looks at the value, the handle and the number of callbacks. Later tests
 * cover the order within a frame, destroyed targets and handles that outlive their engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "support/ValueHolders.h"

namespace Platform {
namespace {

// Not exact in float, so a test that expects an end in a given frame also requires that the
// rounding of the summed steps does not delay it by a frame.
constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(kFrame);
        }
    }
    float X() const { return cup.GetTransform().LocalPosition().x; }

    // Declared first because members are initialised in this order: the tween system is fetched
    // and the cup created with the engine already alive.
    Engine engine;
    TweenSystem& tweens = Tweens();
    SceneObject& cup = engine.CreateObject("Cup");
    Transform& transform = cup.GetTransform();
    int completions = 0;
    std::function<void()> countCompletion = [this] { ++completions; };
};

TEST_F(TweenTest, OutBackScaleOvershootsAndEndsExactlyAtItsDuration) {
    transform.SetLocalScale(glm::vec3(0.0f));
    const Tween pop = tweens.ScaleTo(transform, 1.0f, 0.35f,
                                     {.ease = Ease::OutBack, .onComplete = countCompletion});
    float peak = 0.0f;
    // 0.35 s is 21 frames, so progress is frame / 21 and the loop stops one frame short of the
    // end.
    for (int frame = 1; frame <= 20; ++frame) {
        engine.Step(kFrame);
        EXPECT_NEAR(transform.LocalScale().x, EaseValue(Ease::OutBack, frame / 21.0f), 1e-5f);
        peak = std::max(peak, transform.LocalScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_TRUE(pop.IsActive());
    EXPECT_EQ(completions, 0);

    engine.Step(kFrame);  // 21 frames: 0.35 s
    // Compared exactly: the last frame must write the end value itself, not a value computed near
    // it.
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(pop.IsActive());
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, NamedEaseIsUsedAndTheDefaultIsOutQuad) {
    SceneObject& other = engine.CreateObject("Other");
    tweens.MoveLocalAxisTo(transform, TweenAxis::X, 1.0f, 0.5f);
    tweens.MoveLocalAxisTo(other.GetTransform(), TweenAxis::X, 1.0f, 0.5f, {.ease = Ease::InQuint});
    Frames(10);
    // Ten of 30 frames from 0 to 1, so x is the eased value itself: 1 - (2/3)^2 = 0.556 for
    // OutQuad against about 0.004 for InQuint.
    EXPECT_NEAR(X(), EaseValue(Ease::OutQuad, 1.0f / 3.0f), 1e-5f);
    EXPECT_NEAR(other.GetTransform().LocalPosition().x, EaseValue(Ease::InQuint, 1.0f / 3.0f),
                1e-5f);
}

TEST_F(TweenTest, PerAxisScaleReachesEachAxisTarget) {
    transform.SetLocalScale(glm::vec3(0.0f));
    tweens.ScaleTo(transform, glm::vec3(1.0f, 2.0f, 1.0f), 0.35f, {.ease = Ease::OutBack});
    Frames(21);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f, 2.0f, 1.0f));
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartValueIsReadWhenTheDelayEnds) {
    tweens.MoveLocalAxisTo(transform, TweenAxis::X, 10.0f, 0.5f,
                           {.ease = Ease::Linear, .delay = 0.25f, .onComplete = countCompletion});
    Frames(14);
    EXPECT_EQ(X(), 0.0f);
    transform.SetLocalPosition({4.0f, 0.0f, 0.0f});  // moved by someone else during the delay

    Frames(1);  // 0.25 s: the tween starts from where the object is now
    EXPECT_NEAR(X(), 4.0f, 1e-3f);
    // Half of 0.5 s: halfway from 4 to 10 is 7. A start value read at creation would give 5.
    Frames(15);
    EXPECT_NEAR(X(), 7.0f, 1e-3f);
    Frames(14);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ZeroDelayAndZeroDurationEndInTheFrameTheyAreDueAtTheEndValue) {
    SceneObject& coin = engine.CreateObject("Coin");
    tweens.ScaleTo(transform, 0.0f, 0.0f, {.onComplete = countCompletion});
    tweens.ScaleTo(coin.GetTransform(), 0.0f, 0.0f,
                   {.delay = 0.75f, .onComplete = countCompletion});
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));  // nothing happens outside the frame

    engine.Step(kFrame);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(completions, 1);

    // With the step above this makes 44 frames, one before the 45 of the coin's delay.
    Frames(43);  // 0.7333 s
    EXPECT_EQ(coin.GetTransform().LocalScale(), glm::vec3(1.0f));
    Frames(1);  // 0.75 s
    EXPECT_EQ(coin.GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, YoyoLoopsReturnToTheStartOnEvenLoops) {
    // Four 0.25 s loops of 15 frames: out, back, out, back.
    const Tween pulse = tweens.MoveLocalAxisTo(transform, TweenAxis::X, 1.0f, 0.25f,
                                               {.ease = Ease::Linear,
                                                .loops = 4,
                                                .loopType = LoopType::Yoyo,
                                                .onComplete = countCompletion});
    // The ends of the first three loops; the fourth is checked apart because it must land exactly
    // on 0 and complete.
    const float loopEnds[] = {1.0f, 0.0f, 1.0f};
    for (float expected : loopEnds) {
        Frames(7);
        // Taken about half way through a loop, at 7 / 15 on the way out and 8 / 15 on the way
        // back, to show that x moves between the ends.
        const float mid = X();
        Frames(8);
        EXPECT_NEAR(X(), expected, 1e-4f);
        EXPECT_NE(mid, X());
    }
    Frames(14);
    EXPECT_GT(X(), 0.0f);
    EXPECT_TRUE(pulse.IsActive());
    Frames(1);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, RestartLoopsBeginAgainFromTheStartValue) {
    tweens.MoveLocalAxisTo(transform, TweenAxis::X, 1.0f, 0.25f,
                           {.ease = Ease::Linear, .loops = 3, .onComplete = countCompletion});
    // Restart is the default loop type, as no loopType is given. Frame 15 is passed without a
    // check, since it is both the end of one loop and the start of the next.
    Frames(14);
    EXPECT_NEAR(X(), 14.0f / 15.0f, 1e-4f);
    Frames(2);  // one frame into the second loop
    EXPECT_NEAR(X(), 1.0f / 15.0f, 1e-4f);
    // Frame 45, the end of the third loop: the last restart loop stays at the end value.
    Frames(29);
    EXPECT_EQ(X(), 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndNeverCompleteOnTheirOwn) {
    const Tween pulse = tweens.ScaleTo(transform, 0.95f, 1.0f,
                                       {.ease = Ease::InOutSine,
                                        .loops = kInfiniteLoops,
                                        .loopType = LoopType::Yoyo,
                                        .onComplete = countCompletion});
    Frames(60 * 30 + 30);  // 30.5 loops: halfway back on an even loop
    EXPECT_TRUE(pulse.IsActive());
    // 1 to 0.95 at half progress is 0.975. The tolerance leaves room for rounding summed over 1830
    // steps.
    EXPECT_NEAR(transform.LocalScale().x, 0.975f, 1e-3f);
    EXPECT_EQ(completions, 0);

    pulse.Kill();
    Frames(10);
    EXPECT_NEAR(transform.LocalScale().x, 0.975f, 1e-3f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, PunchSwingsAroundTheStartAndReturnsToItExactly) {
    const float amount = 0.3f;
    const float elasticity = 0.1f;
    // 0.3 s is 18 frames, and the loop below covers 17. Outwards the scale may reach 1.3;
    // backwards, elasticity 0.1 allows 0.3 * 0.1 = 0.03, so it goes no lower than 0.97.
    tweens.PunchScale(transform, glm::vec3(amount), 0.3f, 1, elasticity,
                      {.onComplete = countCompletion});
    float high = 1.0f;
    float low = 1.0f;
    for (int frame = 1; frame < 18; ++frame) {
        engine.Step(kFrame);
        high = std::max(high, transform.LocalScale().x);
        low = std::min(low, transform.LocalScale().x);
    }
    EXPECT_GT(high, 1.0f + amount / 2);
    EXPECT_LE(high, 1.0f + amount);
    EXPECT_LT(low, 1.0f);                        // swings back past the start ...
    EXPECT_GE(low, 1.0f - amount * elasticity);  // ... by no more than the elasticity allows
    engine.Step(kFrame);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, JumpArcsAboveTheStraightLineAndLandsExactly) {
    const glm::vec3 landing{6.0f, 1.0f, 3.0f};
    tweens.JumpTo(transform, landing, 3.0f, 1, 0.25f, {.onComplete = countCompletion});
    float highest = 0.0f;
    for (int frame = 1; frame < 15; ++frame) {
        engine.Step(kFrame);
        const glm::vec3 p = transform.Position();
        // The start is the origin, so the line's y is x / 6. Measuring at the same x keeps the
        // check independent of how the ease spreads the motion over time.
        const float lineY = landing.y * p.x / landing.x;  // y of the straight line at this x
        EXPECT_GT(p.y, lineY) << "frame " << frame;
        highest = std::max(highest, p.y - lineY);
    }
    // The top can fall between two frames, hence the wide tolerance.
    EXPECT_NEAR(highest, 3.0f, 0.1f);
    engine.Step(kFrame);
    EXPECT_EQ(transform.Position(), landing);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, SeveralJumpsTouchTheLineBetweenArcs) {
    tweens.JumpTo(transform, {8.0f, 0.0f, 0.0f}, 2.0f, 2, 0.5f, {.ease = Ease::Linear});
    // Each arc takes 15 frames, so its top is at frame 7.5 and frame 8 lies just past it.
    Frames(8);  // the top of the first arc
    EXPECT_NEAR(transform.Position().y, 2.0f, 0.05f);
    Frames(7);  // halfway: between the arcs
    EXPECT_NEAR(transform.Position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(transform.Position().x, 4.0f, 1e-3f);
    Frames(15);
    EXPECT_EQ(transform.Position(), glm::vec3(8.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, RotateByTurnsAboutTheOwnAxisAfterTheCurrentRotation) {
    transform.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    const glm::quat start = transform.LocalRotation();
    const glm::vec3 forward{0.0f, 0.0f, 1.0f};
    tweens.RotateBy(transform, forward, 90.0f, 0.4f, {.ease = Ease::OutQuad});
    Frames(24);
    // Multiplying on the right turns about the object's own axis; on the left it would be the
    // parent's axis, and after the 30 degree start the two differ.
    const glm::quat once = start * glm::angleAxis(glm::radians(90.0f), forward);
    // q and -q are the same rotation, so the sign of the dot product is dropped; 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(transform.LocalRotation(), once)), 1.0f, 1e-6f);

    tweens.RotateBy(transform, forward, 90.0f, 0.4f);  // a second click adds another quarter turn
    Frames(24);
    const glm::quat twice = start * glm::angleAxis(glm::radians(180.0f), forward);
    EXPECT_NEAR(std::abs(glm::dot(transform.LocalRotation(), twice)), 1.0f, 1e-6f);
}

TEST_F(TweenTest, OverlappingTurnsAddUp) {
    const glm::vec3 forward{0.0f, 0.0f, 1.0f};
    tweens.RotateBy(transform, forward, 90.0f, 0.4f);
    Frames(6);  // tapped again a quarter into the first turn
    tweens.RotateBy(transform, forward, 90.0f, 0.4f);
    // Frame 30 ends the second turn; the first ended at frame 24. The sum comes out right if each
    // turn adds its own share per frame, whereas a turn that wrote an absolute rotation would wipe
    // out the other's part.
    Frames(24);
    const glm::quat twice = glm::angleAxis(glm::radians(180.0f), forward);
    EXPECT_NEAR(std::abs(glm::dot(transform.LocalRotation(), twice)), 1.0f, 1e-6f);
}

TEST_F(TweenTest, SingleAxisMovesLeaveTheOtherAxesToOtherTweens) {
    transform.SetLocalPosition({10.0f, 0.0f, 0.0f});
    SceneObject& icon = cup.CreateChild("Icon");  // world = parent + local
    Transform& iconTransform = icon.GetTransform();
    tweens.MoveAxisTo(iconTransform, TweenAxis::X, 17.0f, 0.6f, {.ease = Ease::InQuad});
    tweens.MoveAxisTo(iconTransform, TweenAxis::Y, 3.0f, 0.6f, {.ease = Ease::OutQuad});
    // Moves the parent along z while the child's x and y run. The child must be carried along, so
    // its end z is 2 although no tween of its own sets it.
    tweens.MoveLocalAxisTo(transform, TweenAxis::Z, 2.0f, 0.3f);
    // Half of 0.6 s: OutQuad has y at 0.75 of its way, InQuad has x at 0.25.
    Frames(18);
    // A curved path: the eased-out y leads the eased-in x.
    EXPECT_GT(iconTransform.Position().y / 3.0f, (iconTransform.Position().x - 10.0f) / 7.0f);
    Frames(18);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(10.0f, 0.0f, 2.0f));
    EXPECT_NEAR(glm::distance(iconTransform.Position(), glm::vec3(17.0f, 3.0f, 2.0f)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, WholePositionMovesReachWorldAndLocalTargets) {
    transform.SetLocalPosition({10.0f, 0.0f, 0.0f});
    Transform& child = cup.CreateChild("Box").GetTransform();
    // The target is a world position, so under a parent at x = 10 the child's local x has to end
    // at -9.
    tweens.MoveTo(child, {1.0f, 2.0f, 3.0f}, 0.75f, {.ease = Ease::OutSine});
    SceneObject& other = engine.CreateObject("Other");
    tweens.MoveLocalTo(other.GetTransform(), {30.0f, 0.0f, 0.0f}, 1.5f);
    Frames(90);
    EXPECT_NEAR(glm::distance(child.Position(), glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(other.GetTransform().LocalPosition(), glm::vec3(30.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, AnchoredAxisMoveKeepsTheOtherAxis) {
    AnchorHolder& panel = cup.AddComponent<AnchorHolder>();
    panel.position = {5.0f, 0.0f};
    tweens.MoveAnchoredAxisTo(panel, TweenAxis::Y, 100.0f, 0.35f, {.ease = Ease::OutQuart});
    Frames(21);
    EXPECT_EQ(panel.position, glm::vec2(5.0f, 100.0f));
}

TEST_F(TweenTest, ColourAndAlphaTweensDriveAnyComponentWithAColour) {
    // Two colours and an alpha on one object: each tween must act on the component it was given,
    // not on the object's first match.
    ColorHolder& background = cup.AddComponent<ColorHolder>();
    background.color = glm::vec4(0.0f);
    ColorHolder& text = cup.AddComponent<ColorHolder>();
    text.color = {0.2f, 0.4f, 0.6f, 0.0f};
    AlphaHolder& group = cup.AddComponent<AlphaHolder>();
    group.alpha = 0.0f;
    const glm::vec4 tint = glm::vec4(230.0f, 230.0f, 230.0f, 215.0f) / 255.0f;
    tweens.ColorTo(background, tint, 0.25f);
    tweens.FadeTo(text, 1.0f, 0.25f, {.ease = Ease::InQuint});
    tweens.FadeTo(group, 1.0f, 0.5f);
    Frames(8);
    EXPECT_GT(text.color.a, 0.0f);
    EXPECT_EQ(glm::vec3(text.color), glm::vec3(0.2f, 0.4f, 0.6f));  // alpha only
    Frames(22);
    EXPECT_EQ(background.color, tint);
    EXPECT_EQ(text.color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(group.alpha, 1.0f);
}

TEST_F(TweenTest, FloatTweenReadsTheGetterWhenItStartsAndWritesTheSetter) {
    float width = 7.0f;
    // The first argument ties the tween to the cup's lifetime. The getter and setter hold a
    // reference to width, which lives until the tween has ended.
    tweens.FloatTo(
        cup, [&width] { return width; }, [&width](float w) { width = w; }, 3.0f, 0.35f,
        {.ease = Ease::OutBack, .delay = 0.1f});
    width = 0.0f;  // set before the tween starts, as "from 0 to 3" is written
    Frames(6);
    EXPECT_NEAR(width, 0.0f, 1e-4f);
    Frames(10);
    EXPECT_GT(width, 0.0f);
    Frames(11);
    EXPECT_EQ(width, 3.0f);
}

TEST_F(TweenTest, SpeedBasedTweensTakeDistanceOverSpeed) {
    struct Case {
        float from, to, speed;
        int frames;  // distance / speed at 60 frames per second
    };
    // 0.75 / 1 is 45 frames; 0.5 / 2 is 15, with a falling value still giving a positive distance;
    // no distance at all ends in the first frame.
    const Case cases[] = {{0.25f, 1.0f, 1.0f, 45}, {1.0f, 0.5f, 2.0f, 15}, {0.5f, 0.5f, 1.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.speed);
        FillHolder& bar = engine.CreateObject("Bar").AddComponent<FillHolder>();
        bar.fill = c.from;
        // With speedBased the number after the target is a speed in units per second, not a
        // duration.
        const Tween fill =
            tweens.FillTo(bar, c.to, c.speed, {.ease = Ease::Linear, .speedBased = true});
        Frames(c.frames - 1);
        // The one-frame case has not been stepped yet, so its handle is left unchecked.
        EXPECT_TRUE(fill.IsActive() || c.frames == 1);
        Frames(1);
        EXPECT_FALSE(fill.IsActive());
        EXPECT_EQ(bar.fill, c.to);
    }
}

TEST_F(TweenTest, SpeedIsMeasuredFromWhereTheDelayedTweenStarts) {
    FillHolder& bar = cup.AddComponent<FillHolder>();
    const Tween fill =
        tweens.FillTo(bar, 1.0f, 1.0f, {.ease = Ease::Linear, .delay = 0.5f, .speedBased = true});
    Frames(15);
    bar.fill = 0.5f;  // half the distance left when the delay ends
    // Frame 59. The delay takes 30 frames and the remaining 0.5 at speed 1 takes 30 more, so the
    // end is due at frame 60.
    Frames(15 + 29);
    EXPECT_TRUE(fill.IsActive());
    Frames(1);
    EXPECT_EQ(bar.fill, 1.0f);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndCallsBackWhileKillStopsWhereItStands) {
    SceneObject& other = engine.CreateObject("Other");
    SceneObject& waiting = engine.CreateObject("Waiting");
    const Tween killed = tweens.ScaleTo(transform, 2.0f, 1.0f, {.onComplete = countCompletion});
    const Tween completed =
        tweens.ScaleTo(other.GetTransform(), 2.0f, 1.0f, {.onComplete = countCompletion});
    const Tween delayed = tweens.MoveTo(waiting.GetTransform(), {5.0f, 0.0f, 0.0f}, 1.0f,
                                        {.delay = 2.0f, .onComplete = countCompletion});
    Frames(30);
    const glm::vec3 halfway = transform.LocalScale();

    killed.Kill();
    Frames(10);
    EXPECT_EQ(transform.LocalScale(), halfway);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(killed.IsActive());

    completed.Complete();
    EXPECT_EQ(other.GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(completions, 1);
    delayed.Complete();  // still in its delay: ends on its end value all the same
    EXPECT_EQ(waiting.GetTransform().Position(), glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(completions, 2);

    completed.Complete();  // ended handles do nothing
    killed.Complete();
    EXPECT_EQ(completions, 2);
    // Read without a step after the last completions: ended tweens stop counting at once.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CompletingAYoyoEndsWhereItsLastLoopWouldEnd) {
    SceneObject& other = engine.CreateObject("Other");
    const Tween even =
        tweens.ScaleTo(transform, 3.0f, 1.0f, {.loops = 2, .loopType = LoopType::Yoyo});
    const Tween endless = tweens.ScaleTo(other.GetTransform(), 3.0f, 1.0f,
                                         {.loops = kInfiniteLoops, .loopType = LoopType::Yoyo});
    // 1.25 s puts both in their second loop, on the way back. The even one has a last loop that
    // ends at the start, 1; the endless one has none and ends at its target, 3.
    Frames(75);
    even.Complete();
    endless.Complete();
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(other.GetTransform().LocalScale(), glm::vec3(3.0f));
}

TEST_F(TweenTest, EndingEveryTweenOfATargetLeavesOtherTargetsAndNewTweensAlone) {
    SceneObject& other = engine.CreateObject("Other");
    Tween pulse;
    // The callback starts a new tween on the same object while CompleteTweensOf is still ending
    // the old ones. That call may end just the tweens that existed when it was made, otherwise the
    // endless pulse would be finished too.
    tweens.ScaleTo(transform, 1.0f, 0.25f, {.onComplete = [&] {
                       ++completions;
                       pulse =
                           tweens.ScaleTo(transform, 0.95f, 1.0f,
                                          {.loops = kInfiniteLoops, .loopType = LoopType::Yoyo});
                   }});
    tweens.MoveLocalTo(transform, {0.0f, 4.0f, 0.0f}, 1.0f, {.onComplete = countCompletion});
    const Tween untouched = tweens.ScaleTo(other.GetTransform(), 5.0f, 1.0f);
    transform.SetLocalScale(glm::vec3(0.0f));
    Frames(5);

    tweens.CompleteTweensOf(cup);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(0.0f, 4.0f, 0.0f));
    EXPECT_TRUE(pulse.IsActive());  // started by a callback of the completion: keeps running
    EXPECT_TRUE(untouched.IsActive());

    tweens.KillTweensOf(cup);
    tweens.KillTweensOf(other);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_FALSE(untouched.IsActive());
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStoppedAndScaledOnesHold) {
    SceneObject& model = engine.CreateObject("Model");
    Time::SetTimeScale(0.0f);
    const Tween scaled = tweens.MoveLocalAxisTo(transform, TweenAxis::X, 1.0f, 0.5f);
    // Both the delay and the duration must use unscaled time, 0.25 + 0.25 s, to be over after 30
    // frames.
    const Tween delayed =
        tweens.ScaleTo(model.GetTransform(), 2.0f, 0.25f, {.delay = 0.25f, .unscaledTime = true});
    Frames(30);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_EQ(model.GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_FALSE(delayed.IsActive());

    Time::SetTimeScale(1.0f);
    // The scaled tween needs its full 30 frames now, as the stopped frames did not count.
    Frames(30);
    EXPECT_EQ(X(), 1.0f);
}

TEST_F(TweenTest, DestroyedTargetsEndTheirTweensWithoutCallbacks) {
    SceneObject& ui = engine.CreateObject("UI");
    ColorHolder& image = ui.AddComponent<ColorHolder>();
    FillHolder& bar = ui.AddComponent<FillHolder>();
    float value = 0.0f;
    // Targets of different kinds: an object's transform, a component whose colour is driven, and a
    // component that merely anchors a float tween.
    const std::vector<Tween> started = {
        tweens.ScaleTo(transform, 2.0f, 1.0f, {.onComplete = countCompletion}),
        tweens.JumpTo(transform, {1.0f, 0.0f, 0.0f}, 1.0f, 1, 1.0f,
                      {.onComplete = countCompletion}),
        tweens.ColorTo(image, glm::vec4(0.0f), 1.0f, {.onComplete = countCompletion}),
        tweens.FloatTo(
            bar, [&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f,
            {.onComplete = countCompletion}),
    };
    const Tween fill = tweens.FillTo(bar, 1.0f, 1.0f, {.onComplete = countCompletion});
    Frames(5);

    engine.Destroy(cup);
    engine.Destroy(image);
    engine.DestroyImmediate(bar);
    EXPECT_FALSE(fill.IsActive());  // its target is gone at once
    engine.Step(kFrame);            // the others' at the end of this frame
    for (const Tween& tween : started) {
        EXPECT_FALSE(tween.IsActive());
    }
    // Two seconds, past every duration above, so a callback that merely came late would be
    // counted.
    Frames(120);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Due in the frame after the one that retires the tree: a retired target must not complete.
TEST_F(TweenTest, ATreeDestroyedOverFramesEndsItsTweensWithoutCallbacksOnceItIsRetired) {
    SceneObject& level = engine.CreateObject("Level");
    // Makes the cup go down as a child of the level, not as the object passed to the destroy call.
    cup.SetParent(&level);
    ColorHolder& image = cup.AddComponent<ColorHolder>();
    // One and a half frames: not yet over in the step that retires the tree, over in the next,
    // which is where a completion would show.
    const float due = 1.5f * kFrame;
    const std::vector<Tween> started = {
        tweens.ScaleTo(transform, 2.0f, due, {.onComplete = countCompletion}),
        tweens.ColorTo(image, glm::vec4(1.0f), due, {.onComplete = countCompletion}),
    };
    engine.DestroyOverFrames(level);
    engine.Step(kFrame);
    ASSERT_TRUE(cup.IsRetired());

    engine.Step(kFrame);
    EXPECT_EQ(completions, 0);
    for (const Tween& tween : started) {
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, ObjectStillExistsUntilTheEndOfTheFrameSoItsTweenStillRuns) {
    tweens.ScaleTo(transform, 2.0f, 1.0f, {.onComplete = countCompletion});
    engine.Destroy(cup);  // takes effect at the end of the next frame
    EXPECT_TRUE(cup.IsDestroyPending());
    // Zero length, so it is due in the coming step, before the pending destruction takes effect.
    // The longer tween is cut off by that destruction and does not call back.
    const Tween tween = tweens.ScaleTo(transform, 3.0f, 0.0f, {.onComplete = countCompletion});
    engine.Step(kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    Frames(70);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenStartedInACompletionCallbackStartsCleanly) {
    // Assigned inside the callback, which holds references to them, so they are declared out here.
    Tween second;
    Tween instant;
    const Tween first = tweens.ScaleTo(
        transform, 2.0f, 0.25f,
        {.ease = Ease::Linear, .onComplete = [&] {
             second = tweens.ScaleTo(transform, 0.0f, 0.25f,
                                     {.ease = Ease::Linear, .onComplete = countCompletion});
             SceneObject& flash = engine.CreateObject("Flash");
             instant = tweens.MoveTo(flash.GetTransform(), {1.0f, 1.0f, 1.0f}, 0.0f,
                                     {.onComplete = countCompletion});
         }});
    Frames(15);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));  // the new tween starts at the old end
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());    // may reuse the first one's slot; handles stay distinct
    EXPECT_FALSE(instant.IsActive());  // zero length: ended in the frame it was started
    // This is the instant tween's callback; the first tween's own callback does not count itself.
    EXPECT_EQ(completions, 1);

    Frames(8);
    // The second tween made no progress in the frame it was started, so 8 of 15 frames leave 2 * 7
    // / 15, about 0.933.
    EXPECT_NEAR(transform.LocalScale().x, 2.0f * 7.0f / 15.0f, 1e-4f);
    Frames(7);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(completions, 2);
}

// A behaviour that starts a tween in its first Update and records what LateUpdate sees.
class Mover : public Behaviour {
public:
    void Update() override {
        // Recorded before the tween is started, so the first entry is the untouched position.
        seenInUpdate.push_back(GetTransform().LocalPosition().x);
        if (!started) {
            started = true;
            Tweens().MoveLocalAxisTo(GetTransform(), TweenAxis::X, 1.0f, 4 * kFrame,
                                     {.ease = Ease::Linear});
        }
    }
    void LateUpdate() override { seenInLateUpdate.push_back(GetTransform().LocalPosition().x); }

    bool started = false;
    std::vector<float> seenInUpdate;
    std::vector<float> seenInLateUpdate;
};

TEST_F(TweenTest, TweensStepAfterUpdateAndBeforeLateUpdate) {
    Mover& mover = cup.AddComponent<Mover>();
    Frames(6);  // the first Update starts a 4-frame tween
    // From the second frame on, Update sees what LateUpdate saw one frame earlier. The first 0 in
    // late shows that a tween started in Update does not move in that same frame.
    const std::vector<float> update{0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    const std::vector<float> late{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    ASSERT_EQ(mover.seenInUpdate.size(), update.size());
    ASSERT_EQ(mover.seenInLateUpdate.size(), late.size());
    for (std::size_t i = 0; i < update.size(); ++i) {
        EXPECT_NEAR(mover.seenInUpdate[i], update[i], 1e-5f) << "Update of frame " << i + 1;
        EXPECT_NEAR(mover.seenInLateUpdate[i], late[i], 1e-5f) << "LateUpdate of frame " << i + 1;
    }
}

// Uses no fixture, because the engines must end and begin inside the test.
TEST(TweenHandle, DefaultAndStaleHandlesAreInactiveAndHarmless) {
    const Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
    Tween kept;
    {
        Engine engine;
        kept = Tweens().ScaleTo(engine.CreateObject("A").GetTransform(), 2.0f, 10.0f);
        EXPECT_TRUE(kept.IsActive());
    }
    kept.Complete();  // no engine: nothing to act on
    Engine engine;
    const Tween fresh = Tweens().ScaleTo(engine.CreateObject("B").GetTransform(), 2.0f, 10.0f);
    EXPECT_FALSE(kept.IsActive());  // same slot in a new engine, but not the same tween
    // A handle that knew its slot alone would kill the fresh tween here.
    kept.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
}  // namespace Platform
