/*
 * Tests the holder row: when a full row fails the level, what pauses or stops that countdown, and
 * which slots count as open. The tests write slot fields directly instead of walking cups into
 * place, then call CheckCupHolderSlots, which is what notices a change in occupancy. From there
 * the engine is stepped and the row's flags, its timer and the global game state are read.
 */
#include <gtest/gtest.h>

#include "core/Game.h"
#include "game/board/Coffee.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "game/holders/FailWarning.h"
#include "levels/LevelManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/scene/SceneObject.h"
#include "support/GameLevelFixture.h"

namespace Brewline {
namespace {

using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

// The fixture's row: five slots, then the two of the bonus row.
class HolderTest : public Testing::GameLevelFixture {
protected:
    HolderTest() : level(BuildLevel("tests/game/board/BoardLevel.json")) {}

    CupHolderController& Row() {
        return *level.Find("HolderRow")->GetComponent<CupHolderController>();
    }
    // `at` throws on an index outside the row, so a level file with too few slots fails loudly.
    CupHolder& Slot(int index) { return *Row().cupHolders.at(static_cast<std::size_t>(index)); }
    // The same cup is returned on each call and may stand in several slots at once; these tests
    // need only a non-null occupant.
    Coffee& AnyCup() { return *level.Find("Board/Cell 3 0/Cup")->GetComponent<Coffee>(); }

    // Every unlocked slot holds an arrived cup, and the last arrival runs the check.
    void FillRow() {
        // Stops at five because the two bonus slots are locked and do not have to be filled for
        // the row to be full.
        for (int i = 0; i < 5; ++i) {
            Slot(i).currentCoffee = &AnyCup();
            Slot(i).coffeeIsHere = true;
        }
        Row().CheckCupHolderSlots();
    }

    // Steps `frames` frames of `seconds` each; whether the level was still in play after each.
    bool PlaysOnFor(int frames, float seconds) {
        // Returns at the first frame that leaves the Game state, so the remaining frames are not
        // stepped.
        for (int i = 0; i < frames; ++i) {
            engine.Step(seconds);
            if (Game::CurrentState() != GameStateEnum::Game) {
                return false;
            }
        }
        return true;
    }

    Platform::SceneObject& level;
};

// Frame lengths that binary floating point holds exactly, so that the countdown's frames add
// up to 1.5 s without rounding and the frame that fails is the rule's, not the arithmetic's.
struct FrameCase {
    float frame;
    int framesToSpend;  // frames whose time makes up the 1.5 s
};
// 48 frames of 1/32 s and 96 frames of 1/64 s both make exactly 1.5 s.
constexpr FrameCase kExactFrames[] = {{1.0f / 32.0f, 48}, {1.0f / 64.0f, 96}};

// GoogleTest picks this overload up by argument-dependent lookup and uses it to print the
// parameter; 1/32 s reads "frames of 1/32 s".
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << "frames of 1/" << 1.0f / c.frame << " s";
}

class HolderCountdown : public HolderTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(HolderCountdown, FullRowFailsTheLevelInTheFrameAfterItsOneAndAHalfSecondsAreSpent) {
    Run(0.5f);
    FillRow();
    EXPECT_TRUE(Row().isFull);
    // Spending the whole 1.5 s must still leave the level in play; only the next step may fail it.
    // Checking both sides pins the failure to one frame.
    EXPECT_TRUE(PlaysOnFor(GetParam().framesToSpend, GetParam().frame)) << "failed a frame early";
    engine.Step(GetParam().frame);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::LevelFail);
    EXPECT_TRUE(Row().levelFailed);
}

TEST_P(HolderCountdown, BoxMovingUpPausesTheCountdownWhichThenRunsOnlyItsRemainingTime) {
    const FrameCase c = GetParam();
    // At 1/32 s, 20 frames spend 0.625 s and leave 28 frames; at 1/64 s they spend 0.3125 s and
    // leave 76.
    constexpr int kBeforeTheBox = 20;
    Run(0.5f);
    FillRow();
    ASSERT_TRUE(PlaysOnFor(kBeforeTheBox, c.frame));
    Row().newBoxOnTheWay = true;
    const float remaining = Row().failTimer;
    // 200 frames last 6.25 s or 3.125 s, both well past the whole countdown, so a timer that kept
    // running would fail the level here.
    EXPECT_TRUE(PlaysOnFor(200, c.frame)) << "paused while a box moves up";
    EXPECT_EQ(Row().failTimer, remaining);
    Row().newBoxOnTheWay = false;
    EXPECT_TRUE(PlaysOnFor(c.framesToSpend - kBeforeTheBox, c.frame))
        << "failed before the time left was spent";
    // One frame beyond the remaining time. A countdown restarted from zero would still be far from
    // its end.
    engine.Step(c.frame);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::LevelFail)
        << "ran longer than the time left: restarted rather than resumed";
}

INSTANTIATE_TEST_SUITE_P(ExactFrames, HolderCountdown, ::testing::ValuesIn(kExactFrames));

// The player sees the fail coming: the bases redden and fade back while the countdown runs, and
// stand in their own colour once it stops.
TEST_F(HolderTest, TheSlotsPulseRedWhileTheCountdownRuns) {
    Run(0.5f);
    const auto& base = *Slot(0)._baseSprite->GetComponent<Platform::SpriteRenderer>();
    const Platform::Color own = base.GetColor();
    const auto& warning = *Row().Object().GetComponent<FailWarning>();
    FillRow();
    float strongest = 0.0f;
    // Starts at full strength and is lowered only once a peak above 0.9 has been seen, so the weak
    // frames before the first peak cannot pass for a fade.
    float weakestAfterAPeak = 1.0f;
    // Redness is measured as red minus green, so a base that merely gets brighter does not count.
    float reddest = own.r - own.g;
    for (int frame = 0; frame < 80; ++frame) {  // 1.25 s of the 1.5
        engine.Step(1.0f / 64.0f);
        strongest = std::max(strongest, warning.Warning());
        if (strongest > 0.9f) {
            weakestAfterAPeak = std::min(weakestAfterAPeak, warning.Warning());
        }
        reddest = std::max(reddest, base.GetColor().r - base.GetColor().g);
    }
    EXPECT_GT(strongest, 0.9f);
    EXPECT_LT(weakestAfterAPeak, 0.1f) << "it pulses, not only turns red";
    EXPECT_GT(reddest, own.r - own.g + 0.5f) << "the base itself reddens";

    // Both fields are cleared, as for a cup that has left, and the check is then run by hand
    // because nothing here walks away on its own.
    Slot(2).currentCoffee = nullptr;
    Slot(2).coffeeIsHere = false;
    Row().CheckCupHolderSlots();
    // One frame lets the warning put the base's own colour back.
    engine.Step(1.0f / 64.0f);
    EXPECT_EQ(base.GetColor(), own);
}

TEST_F(HolderTest, CupLeavingDuringTheCountdownStopsIt) {
    Run(0.5f);
    FillRow();
    // Spends 1 s of the 1.5, so the countdown is under way when the slot empties.
    Run(1.0f);
    Slot(2).currentCoffee = nullptr;
    Slot(2).coffeeIsHere = false;
    Row().CheckCupHolderSlots();
    EXPECT_FALSE(Row().isFull);
    EXPECT_FLOAT_EQ(Row().failTimer, 0.0f);
    // Four times the 0.5 s that was left, so a countdown still running would show.
    Run(2.0f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
}

TEST_F(HolderTest, CompletionStopsTheCountdownForGood) {
    Run(0.5f);
    FillRow();
    Run(1.0f);
    // The row stays full here; the flag alone has to hold the failure back.
    Row().levelCompleted = true;
    Run(3.0f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_FALSE(Row().levelFailed);
}

TEST_F(HolderTest, SlotsReservedByWalkingCupsDoNotFillTheRow) {
    Run(0.5f);
    for (int i = 0; i < 5; ++i) {
        // coffeeIsHere stays false, as for a cup still on its way. Such a slot is taken, so no
        // empty one is found, yet it does not count towards a full row.
        Slot(i).currentCoffee = &AnyCup();
    }
    Row().CheckCupHolderSlots();
    EXPECT_FALSE(Row().isFull);
    EXPECT_EQ(Row().GetFirstEmptyCupHolder(), nullptr);
}

TEST_F(HolderTest, UnlockLevelIsComparedWithTheZeroBasedIndexAndLabelledWithTheLevelNumber) {
    struct Case {
        int levelIndex;
        bool locked;
    };
    // With an unlock level of 5, index 4 stays locked and index 5 opens; the label shows 5 + 1 in
    // both cases.
    for (const Case c : {Case{4, true}, Case{5, false}}) {
        Trellis::LevelManager::LevelIndex = c.levelIndex;
        Platform::SceneObject& copy = BuildLevel("tests/game/board/BoardLevel.json");
        CupHolder& slot = *copy.Find("HolderRow/Slot 0")->GetComponent<CupHolder>();
        // Set after the build but before the first frame, so the slot sees these values when the
        // level starts running.
        slot.isLocked = true;
        slot._unlockLevel = 5;
        Run(0.1f);
        EXPECT_EQ(slot.isLocked, c.locked) << "LevelIndex " << c.levelIndex;
        EXPECT_EQ(slot._lockSprite->ActiveSelf(), c.locked);
        EXPECT_EQ(slot._unlockLevelText->Text(), "LVL 6") << "the slot opens at the sixth level";
        // Removes this copy so that the next case builds its own with fresh slots.
        engine.DestroyImmediate(copy);
    }
}

TEST_F(HolderTest, BonusSlotsStayLockedWithoutALockUntilTheRowOpens) {
    Trellis::LevelManager::LevelIndex = 50;
    Run(0.5f);
    EXPECT_EQ(Row().activeCupHolderCounter, 5);
    for (int i = 5; i < 7; ++i) {
        EXPECT_TRUE(Slot(i).isLocked);
        EXPECT_FALSE(Slot(i)._lockSprite->ActiveSelf());
    }
    // Fills just the ordinary slots, so a null result means the two bonus slots are being passed
    // over as locked.
    for (int i = 0; i < 5; ++i) {
        Slot(i).currentCoffee = &AnyCup();
    }
    EXPECT_EQ(Row().GetFirstEmptyCupHolder(), nullptr);

    // The call goes to every slot, the ordinary ones included. The first five still hold cups,
    // which makes slot 5 the first empty one.
    for (CupHolder* slot : Row().cupHolders) {
        slot->UnlockBonusRow();
    }
    EXPECT_EQ(Row().GetFirstEmptyCupHolder(), &Slot(5)) << "open before its picture arrives";
    EXPECT_TRUE(Slot(5)._baseSprite->ActiveSelf());
    // The last slot's picture is still parked at height 1000, and within 0.6 s it has come down to
    // 0.5.
    EXPECT_FLOAT_EQ(Slot(6)._baseSprite->GetTransform().LocalPosition().y, 1000.0f);
    Run(0.6f);
    EXPECT_NEAR(Slot(6)._baseSprite->GetTransform().LocalPosition().y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace Brewline
