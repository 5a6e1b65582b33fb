#include <gtest/gtest.h>

#include "game/board/Coffee.h"
#include "game/sim/GameSession.h"
#include "game/sim/SequencePlayer.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"

namespace Brewline::Sim {
namespace {

class SequencePlayerTest : public ::testing::Test {
protected:
    ::Testing::DataFolder data;
};

// Start 1: the boxes ask for Latte, then Americano; the front row La La Am La Am Am is free.
// A Latte tapped walks to its slot, waits there for the box's next scan, is pulled, keeps its
// state for one more frame and walks into the box: the board is at rest only once it is in.
TEST_F(SequencePlayerTest, TapsOnlyWhenNothingMovesUntilTheNextTap) {
    GameSession session;
    const std::string latte = "Board/Cell 0 0/Cup";
    SequencePlayer player({latte});
    long served = -1;
    const LevelResult result = session.Play(0, player, [&](long frame) {
        const Platform::SceneObject& level = session.CurrentLevel();
        const Coffee& cup = *level.Find(latte)->GetComponent<Coffee>();
        const bool atRest = IsBoardAtRest(level);
        if (player.Tapped() == 0) {
            return true;
        }
        if (cup.coffeStage != CoffeeStates::CoffeeHandled) {
            EXPECT_FALSE(atRest) << "frame " << frame;
            return true;
        }
        served = frame;
        EXPECT_TRUE(atRest);
        return false;
    });
    EXPECT_EQ(result.outcome, LevelOutcome::Stopped);
    EXPECT_EQ(result.taps, 1);
    EXPECT_GT(served, 0) << "the Latte reached the box";
}

TEST_F(SequencePlayerTest, ANameOfNoObjectIsAnError) {
    GameSession session;
    SequencePlayer player({"Board/No Such Cell/Cup"});
    EXPECT_THROW((void)session.Play(0, player), std::runtime_error);
}

}  // namespace
}  // namespace Brewline::Sim
