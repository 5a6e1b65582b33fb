/*
 * Plays through a bomb's life on a small board: counting down, being freed, disarmed or exploding,
 * and failing the level. The tests build the level with a chosen timer and free flag, advance
 * simulated time, tap objects and read the label, effects, sounds, haptics and game state. Build
 * comes first, since the lookups search the level it made. The game state is shared by the whole
 * program, so loops that change it set it again at the start of each round.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BombWorld.h"
#include "core/Game.h"
#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "platform/base/Log.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Brewline {
namespace {

using Platform::HapticPreset;
using Platform::SceneObject;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

using BombTest = Testing::BombWorld;
using Sounds = std::vector<std::pair<std::string, float>>;

TEST_F(BombTest, PopsUpCountsWholeSecondsAndExplodesAtZeroThenFailsTheLevel) {
    Build(3);
    Bomb& bomb = Middle();
    // One frame only: the bomb has started but its pop-up is still at scale 0, and this moment is
    // the zero from which the ticks are timed.
    engine.Step(kDt);
    const double firstFrame = Platform::Time::Now();
    EXPECT_EQ(Label(bomb), "3");
    EXPECT_EQ(bomb.GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_TRUE(Fuse(bomb).IsPlaying());

    const double two = NextTick();
    EXPECT_EQ(bomb.GetTransform().LocalScale(), Bomb::kShownScale) << "popped up to (1, 2, 1)";
    EXPECT_EQ(Label(bomb), "2");
    EXPECT_NEAR(two - firstFrame, 1.0, kDt);
    EXPECT_NEAR(NextTick() - two, 1.0, kDt);
    EXPECT_EQ(Label(bomb), "1");
    EXPECT_FALSE(bomb.BombStopped());
    // The third tick is measured from the first frame again, not from the tick before, so small
    // delays can't add up unnoticed over the three seconds.
    const double zero = NextTick();
    EXPECT_NEAR(zero - firstFrame, 3.0, kDt);

    EXPECT_EQ(Label(bomb), "0");
    EXPECT_TRUE(bomb.BombStopped());
    EXPECT_FALSE(Model(bomb).ActiveSelf()) << "the bomb is hidden";
    EXPECT_FALSE(Fuse(bomb).IsPlaying());
    EXPECT_TRUE(Effect(bomb, "Effects/Explosion").IsPlaying());
    EXPECT_EQ(SoundsPlaying(), (Sounds{{"Bomb", 1.0f}})) << "at the pitch of the clip";
    EXPECT_EQ(haptics->Played(), std::vector{HapticPreset::Failure});

    // Stops two frames short of the delay, then runs those two, which pins the failure to a narrow
    // window around 1.5 s.
    Run(Bomb::kLevelFailDelay - 2 * kDt);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game) << "not before 1.5 s";
    Run(2 * kDt);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::LevelFail);
    Run(2.0f);
    EXPECT_EQ(Label(bomb), "0") << "never a number below 0";
}

TEST_F(BombTest, ATimerOfZeroOrLessExplodesOnTheFirstFrameShowingIt) {
    for (const int timer : {0, -2}) {
        // The round before ended in LevelFail, and the bomb counts only while the state is Game.
        Game::SetCurrentState(GameStateEnum::Game);
        Build(timer);
        engine.Step(kDt);
        // A timer of -2 reads "-2": the start value is shown as it is, not raised to 0.
        EXPECT_EQ(Label(Middle()), std::to_string(timer));
        EXPECT_TRUE(Middle().BombStopped()) << timer;
        EXPECT_FALSE(Model(Middle()).ActiveSelf()) << timer;
        Run(Bomb::kLevelFailDelay + kDt);
        EXPECT_EQ(Game::CurrentState(), GameStateEnum::LevelFail) << timer;
        engine.Destroy(*level);
    }
}

TEST_F(BombTest, ADesignerFreeBombIsOutlinedAndDisarmedByTheFirstTap) {
    Build(30, true);
    engine.Step(kDt);
    EXPECT_TRUE(OutlineOf(Middle()).Enabled());
    // A bomb free from the start has the full outline width on its first frame, whereas one freed
    // by a neighbour grows its outline over time.
    EXPECT_FLOAT_EQ(OutlineOf(Middle()).OutlineWidth(), Bomb::kOutlineWidth) << "at once";
    EXPECT_FALSE(OutlineOf(Side()).Enabled()) << "a blocked bomb has none";
    Settle();

    ASSERT_TRUE(TapOn(Middle().Object()));
    EXPECT_TRUE(Middle().BombStopped());
    EXPECT_FALSE(OutlineOf(Middle()).Enabled());
    EXPECT_FALSE(Fuse(Middle()).IsPlaying());
    EXPECT_TRUE(Triggers(Middle()).ActiveSelf());
    EXPECT_FALSE(Middle().Object().GetComponent<Platform::NavMeshObstacle>()->Enabled());
    EXPECT_EQ(SoundsPlaying(), (Sounds{{"BombDefuse", 1.0f}}));
    EXPECT_EQ(haptics->Played(), std::vector{HapticPreset::Success});
    const std::string shown = Label(Middle());

    // 0.2 s is long enough for the detectors to reach the neighbours and be switched off again at
    // 0.1 s, but too short for the model to finish shrinking, which it has done by 0.7 s.
    Run(0.2f);
    EXPECT_EQ(Cup(1, 2).coffeStage, CoffeeStates::CanMove) << "the detectors free the neighbours";
    EXPECT_TRUE(Side().CanBeDisarmed()) << "a neighbouring bomb too";
    EXPECT_TRUE(OutlineOf(Side()).Enabled());
    EXPECT_FALSE(Triggers(Middle()).ActiveSelf()) << "off 0.1 s after the tap";
    EXPECT_NE(Model(Middle()).GetTransform().LocalScale(), glm::vec3(1.0f)) << "shrinking";
    Run(0.5f);
    EXPECT_EQ(Model(Middle()).GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_TRUE(Middle().Object().ActiveSelf()) << "the bomb stays on the board";
    Run(2.0f);
    EXPECT_EQ(Label(Middle()), shown) << "the countdown has ended";
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
}

TEST_F(BombTest, ATapOnABlockedBombOnlyShowsTheSadFace) {
    Build(30);
    Settle();
    ASSERT_TRUE(TapOn(Middle().Object()));
    EXPECT_TRUE(Effect(Middle(), "Effects/SadEmoji").IsPlaying());
    EXPECT_FALSE(Middle().BombStopped());
    EXPECT_TRUE(Middle().Object().GetComponent<Platform::NavMeshObstacle>()->Enabled());
    EXPECT_TRUE(haptics->Played().empty());
    EXPECT_TRUE(SoundsPlaying().empty());
    // Settle has already used up the first second, so the label stands at 29 and the next change
    // must bring 28.
    NextTick();
    EXPECT_EQ(Label(Middle()), "28") << "the countdown goes on";
}

// The second contact, from the boxed-in cup behind the bomb, comes while the first contact's
// outline tween runs; the tween ends when it would have without it.
TEST_F(BombTest, ADepartingNeighbourFreesTheBombAndASecondDetectorDoesNotRestartTheOutline) {
    Build(30);
    Settle();
    ASSERT_TRUE(TapOn(Cup(0, 1).Object()));
    ASSERT_TRUE(RunUntil([&] { return Middle().CanBeDisarmed(); }, 0.2f));
    const double freed = Platform::Time::Now();
    EXPECT_TRUE(OutlineOf(Middle()).Enabled());
    Run(0.1f);
    const float halfway = OutlineOf(Middle()).OutlineWidth();
    EXPECT_GT(halfway, 0.0f);

    // This contact comes at least 0.1 s into the tween. A restart would drop the width below the
    // value noted above and push the end past 0.35 s after the bomb was freed.
    ASSERT_TRUE(TapOn(Cup(2, 1).Object()));
    float lowest = halfway;
    // The condition also samples the width each time it is checked, so a brief drop shows up in
    // lowest, which a single look at the end would miss.
    RunUntil(
        [&] {
            lowest = std::min(lowest, OutlineOf(Middle()).OutlineWidth());
            return Platform::Time::Now() >= freed + 0.35 + kDt;
        },
        1.0f);
    EXPECT_GE(lowest, halfway) << "the width never went back";
    EXPECT_FLOAT_EQ(OutlineOf(Middle()).OutlineWidth(), Bomb::kOutlineWidth);
}

TEST_F(BombTest, ItsObstacleKeepsCupsOffItsCellUntilItIsDisarmed) {
    Build(30);
    Settle();
    Coffee& behind = Cup(2, 1);
    // Must exist before the tap, so that the message about the unreachable path is counted.
    Platform::LogCapture log;
    ASSERT_TRUE(TapOn(behind.Object()));
    Run(0.2f);
    EXPECT_EQ(log.Count(Coffee::kCantReachLog), 1);
    EXPECT_EQ(behind.coffeStage, CoffeeStates::Locked) << "boxed in by the bomb";

    ASSERT_TRUE(TapOn(Cup(0, 1).Object()));
    ASSERT_TRUE(RunUntil([&] { return Middle().CanBeDisarmed(); }, 0.2f));
    ASSERT_TRUE(TapOn(Middle().Object()));
    ASSERT_TRUE(RunUntil([&] { return behind.coffeStage == CoffeeStates::CanMove; }, 0.2f));
    ASSERT_TRUE(TapOn(behind.Object()));
    EXPECT_TRUE(RunUntil([&] { return behind.atCoffeeSlot; }, 5.0f)) << "through the bomb's cell";
    // Still 1, the message from the first tap: the second trip found its way.
    EXPECT_EQ(log.Count(Coffee::kCantReachLog), 1);
}

TEST_F(BombTest, TapsOnADisarmedOrExplodedBombDoNothing) {
    Build(30, true);
    Settle();
    TapOn(Middle().Object());
    Run(1.0f);
    TapOn(Middle().Object());
    // Played keeps adding up, so a single entry after two taps shows that the second did nothing.
    EXPECT_EQ(haptics->Played(), std::vector{HapticPreset::Success}) << "disarmed once";

    // The old level and its haptics have to go first, or the Success from above would still be in
    // the list compared below.
    engine.Destroy(*level);
    haptics->Clear();
    Build(0, true);
    Settle();
    TapOn(Middle().Object());
    EXPECT_EQ(haptics->Played(), std::vector{HapticPreset::Failure}) << "the explosion's only";
    EXPECT_FALSE(Effect(Middle(), "Effects/SadEmoji").IsPlaying());
}

TEST_F(BombTest, ATapBeforeTheBombsFirstFrameIsIgnored) {
    Build(30, true);
    ASSERT_FALSE(Middle().IsStarted());
    // Calls the handler directly, with no frame stepped since Build, because a frame would start
    // the bomb.
    Middle().OnTap();
    EXPECT_FALSE(Middle().BombStopped());
    EXPECT_TRUE(haptics->Played().empty());
}

TEST_F(BombTest, DisarmedInItsLastSecondItNeverReachesZero) {
    Build(3, true);
    engine.Step(kDt);
    ASSERT_TRUE(RunUntil([&] { return Label(Middle()) == "1"; }, 2.5f));
    // Puts the tap halfway through the last second; the 2 s that follow run well past the moment
    // at which the label would have turned to 0.
    Run(0.5f);
    TapOn(Middle().Object());
    Run(2.0f);
    EXPECT_EQ(Label(Middle()), "1");
    EXPECT_TRUE(Model(Middle()).ActiveSelf()) << "shrunk away, not blown up";
    EXPECT_FALSE(Effect(Middle(), "Effects/Explosion").IsAlive());
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
}

TEST_F(BombTest, ALevelCompletedWithinTheFailDelayStaysCompleted) {
    Build(0);
    Run(Bomb::kLevelFailDelay / 2);
    Game::SetCurrentState(GameStateEnum::LevelComplete);
    // Half a delay plus a whole one makes 1.5 delays since the start, so the moment of failure has
    // passed when the state is checked.
    Run(Bomb::kLevelFailDelay);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::LevelComplete);
}

TEST_F(BombTest, TheCountdownEndsForGoodAtTheFirstTickOutsideTheGame) {
    Build(3);
    engine.Step(kDt);
    NextTick();
    ASSERT_EQ(Label(Middle()), "2");
    Game::SetCurrentState(GameStateEnum::LevelComplete);
    // The state is away from Game from about 1 s to 2.5 s after the first frame, so the tick due
    // at 2 s falls inside the gap. The 4 s back in the game would be ample for the rest of the
    // count.
    Run(1.5f);
    Game::SetCurrentState(GameStateEnum::Game);
    Run(4.0f);
    EXPECT_EQ(Label(Middle()), "2");
    EXPECT_FALSE(Middle().BombStopped()) << "it never explodes";
}

// Must / must not: back in the game within the first second the bomb counts on; still in the
// main menu when the first second ends, it never counts again.
TEST_F(BombTest, ALevelBuiltUnderTheMainMenuCountsOnlyIfTheGameStartsWithinASecond) {
    for (const bool startsInTime : {true, false}) {
        Game::SetCurrentState(GameStateEnum::MainMenu);
        Build(3);
        engine.Step(kDt);
        EXPECT_EQ(Label(Middle()), "3");
        // The first tick is due at 1 s: after 0.5 s the game is running in time for it, after 1.1
        // s the tick has already met the main menu and ended the countdown.
        Run(startsInTime ? 0.5f : 1.1f);
        Game::SetCurrentState(GameStateEnum::Game);
        Run(1.0f);
        EXPECT_EQ(Label(Middle()), startsInTime ? "2" : "3") << startsInTime;
        Run(3.0f);
        EXPECT_EQ(Middle().BombStopped(), startsInTime) << startsInTime;
        engine.Destroy(*level);
        // In the first round the bomb explodes about 3 s in and its failure is due 1.5 s later,
        // just where the round's 4.5 s end. This wait keeps it from falling into the next round.
        Run(Bomb::kLevelFailDelay);
    }
}

TEST_F(BombTest, TimeScaleZeroHoldsTheCountdownAndTheDespawn) {
    Build(30, true);
    Settle();
    const std::string shown = Label(Middle());
    Platform::Time::SetTimeScale(0.0f);
    Run(3.0f);
    EXPECT_EQ(Label(Middle()), shown);

    // The tap itself is accepted while time stands; only what it sets going waits, so the model
    // keeps its full scale and the triggers stay on.
    TapOn(Middle().Object());
    Run(1.0f);
    EXPECT_EQ(Model(Middle()).GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(Triggers(Middle()).ActiveSelf());
    Platform::Time::SetTimeScale(1.0f);
    Run(0.7f);
    EXPECT_EQ(Model(Middle()).GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_FALSE(Triggers(Middle()).ActiveSelf());
}

}  // namespace
}  // namespace Brewline
