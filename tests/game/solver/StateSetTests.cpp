// The solver's flat set of boards: equal boards are one, whatever the set's growth and reuse.
#include <gtest/gtest.h>

#include <vector>

#include "game/solver/StateSet.h"

namespace Brewline::Solver {
namespace {

// Boards that differ in one field each, past the first table size many times over.
std::vector<State> DistinctBoards(int count) {
    std::vector<State> boards;
    for (int i = 0; i < count; ++i) {
        State state;
        // The index is split like a number with digits of base 128: 129 sets bit 1 of gone and bit
        // 1 of free. Clock moves on from 16384, so no two indices give the same board.
        state.gone.Set(i % 128);
        state.free.Set((i / 128) % 128);
        state.clock = static_cast<std::uint16_t>(i / (128 * 128));
        boards.push_back(state);
    }
    return boards;
}

TEST(StateSet, HoldsEachBoardOnceThroughItsGrowth) {
    const std::vector<State> boards = DistinctBoards(5000);
    StateSet set;
    for (const State& board : boards) {
        EXPECT_FALSE(set.Contains(board));
        EXPECT_TRUE(set.Insert(board));
    }
    EXPECT_EQ(set.Size(), boards.size());
    // The second pass runs after the last growth, so a board lost or doubled while the table was
    // enlarged shows up here.
    for (const State& board : boards) {
        EXPECT_TRUE(set.Contains(board));
        EXPECT_FALSE(set.Insert(board));
    }
    EXPECT_EQ(set.Size(), boards.size());
}

TEST(StateSet, TheCountsABoardDerivesAreNotPartOfItsSameness) {
    State board;
    board.free.Set(3);
    State counted = board;
    // These two fields are changed on the copy and the set must still find it, whereas a different
    // clock makes another board.
    counted.served = 7;
    counted.row[2] = 1;
    StateSet set;
    EXPECT_TRUE(set.Insert(board));
    EXPECT_TRUE(set.Contains(counted));
    State later = board;
    later.clock = 1;
    EXPECT_FALSE(set.Contains(later));
}

TEST(StateSet, ClearedItForgetsAndMergedItTakesTheOthersBoards) {
    const std::vector<State> boards = DistinctBoards(300);
    StateSet first;
    StateSet second;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        (void)(i % 2 == 0 ? first : second).Insert(boards[i]);
    }
    (void)first.Insert(boards[1]);  // in both
    // The first set holds 150 even boards and board 1, the second 150 odd ones: 301 entries for
    // 300 boards, so the merge must count the shared one once.
    first.Merge(second);
    EXPECT_EQ(first.Size(), boards.size());
    for (const State& board : boards) {
        EXPECT_TRUE(first.Contains(board));
    }

    first.Clear();
    EXPECT_EQ(first.Size(), 0u);
    EXPECT_FALSE(first.Contains(boards[0]));
    EXPECT_TRUE(first.Insert(boards[0]));
    EXPECT_TRUE(first.Contains(boards[0]));
    // Board 1 was in the set before Clear, so finding it now would mean that old entries show
    // through.
    EXPECT_FALSE(first.Contains(boards[1]));
}

}  // namespace
}  // namespace Brewline::Solver
