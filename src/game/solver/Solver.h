#pragma once

#include <cassert>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/solver/BoardModel.h"
#include "game/solver/StateSet.h"

namespace Brewline::Solver {

/// How far one search may go before it gives up and says so.
struct Budget {
    /// Boards at rest one solver may look at, over all its searches: it remembers those that
    /// lose, about 150 bytes each.
    std::size_t states = 1'000'000;
    /// Seconds of computer time per search.
    double seconds = 10.0;
};

enum class Verdict : std::uint8_t {
    /// A winning sequence was found (and is exact: the model played it to the end).
    Winnable,
    /// Every reachable board was tried: no sequence wins. Exact within the model.
    Unwinnable,
    /// The budget ran out first.
    Unknown,
};

/// Whether a search taps cups that have no way out (they come back locked, freeing their
/// neighbours on the way: a tap that wins nothing else but is sometimes the only way on).
enum class BlockedCups : std::uint8_t { Tapped, Skipped };

/// "winnable", "unwinnable", "unknown".
[[nodiscard]] const char* VerdictName(Verdict verdict);

/// A depth-first search over the boards at rest of one level, with a given number of slots
/// and boosters, each board searched once. Boards shown to lose by a search that won nothing are
/// remembered, so one solver answers many questions about the same level cheaply (Solve, then
/// SolveFrom each first move).
///
/// Moves are tried in the order a good player would: cups the station's box takes, cups that
/// free such a cup, cups of boxes soon in the queue, then the rest, a cup with no way out and
/// the boosters last.
class Solver {
public:
    /// Keeps its own copy of `puzzle`. With BlockedCups::Skipped a win has one tap per cup
    /// (pickers aside), the shortest there is, and Unwinnable only means "not that way".
    Solver(Puzzle puzzle, int slots, Boosters boosters, Budget budget = {},
           BlockedCups blocked = BlockedCups::Tapped);
    // It points at its own set of losing boards unless given one to share.
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    /// Searches from the level's start. On Winnable, Moves() holds the winning sequence, from
    /// the start (a bonus row first when the solver has one).
    Verdict Solve();
    /// Searches from `state` (one this solver's Model() produced). On Winnable, Moves() holds
    /// the sequence from `state`.
    Verdict SolveFrom(const State& state);

    /// Looks up boards shown to lose in `known`, and adds there those its searches show to lose,
    /// in place of a set of its own: a later solver of the same board model (puzzle, slots,
    /// boosters and BlockedCups) answers as this one would, sooner, as it does not search them
    /// again. A search that is not cut short by the budget finds the same verdict and moves
    /// with `known` as without; one that would run out may get further. `known` must outlive
    /// the solver and be used by one solver at a time.
    void ShareLosingBoards(StateSet& known) { _losing = &known; }

    [[nodiscard]] const BoardModel& Model() const { return _model; }
    [[nodiscard]] State StartState() const { return _model.Start(_boosters); }
    [[nodiscard]] const std::vector<Move>& Moves() const { return _moves; }
    /// Boards at rest looked at by every search of this solver so far.
    [[nodiscard]] std::size_t StatesSeen() const { return _statesSeen; }

private:
    enum class Outcome : std::uint8_t { Won, Lost, OutOfBudget };
    /// Moves in one line of play beyond which a search counts as out of budget.
    static constexpr std::size_t kMaxDepth = 4096;

    // A legal move with its priority (lower first), packed in one integer that orders as the
    // ranking does: by priority, then by the move's kind and cup, which among the moves of one
    // priority is the order of LegalMoves (a board has one rewind and one picker move at most,
    // each with a priority of its own). Ranking sorts plain integers.
    class RankedMove {
    public:
        RankedMove(int priority, const Move& move)
            : _key(static_cast<std::uint32_t>(priority - kLowestPriority) << 16 |
                   static_cast<std::uint32_t>(move.kind) << 8 |
                   static_cast<std::uint32_t>(move.cup + 1)) {
            assert(priority >= kLowestPriority && move.cup < CellSet::kCapacity);
        }
        [[nodiscard]] int Priority() const {
            return static_cast<int>(_key >> 16) + kLowestPriority;
        }
        [[nodiscard]] Move Which() const {
            return {.kind = static_cast<MoveKind>((_key >> 8) & 0xFF),
                    .cup = static_cast<int>(_key & 0xFF) - 1};
        }
        friend bool operator<(const RankedMove& a, const RankedMove& b) { return a._key < b._key; }

    private:
        static constexpr int kLowestPriority = -1;
        std::uint32_t _key;
    };
    // What the moves of one board are ranked against, worked out once for the board.
    struct Outlook {
        CellSet waysOut;
        // The locked bombs and locked cups the station's box takes: a tap that frees one helps.
        CellSet lockedForStation;
    };

    Outcome Search(const State& state, std::size_t depth);
    void OrderMoves(const State& state, std::vector<RankedMove>& ranked);
    static void SortByPriority(std::vector<RankedMove>& ranked);
    [[nodiscard]] MoveResult Play(State& state, const RankedMove& ranked) const;
    [[nodiscard]] int Priority(const State& state, const Move& move, const Outlook& outlook) const;
    [[nodiscard]] bool OutOfBudget();

    Puzzle _puzzle;
    BoardModel _model;
    Boosters _boosters;
    Budget _budget;
    BlockedCups _blocked;
    // Boards shown to lose by earlier searches (its own, or those shared with it), and the
    // boards the search now has met.
    StateSet _ownLosing;
    StateSet* _losing = &_ownLosing;
    StateSet _met;
    std::vector<Move> _moves;
    std::vector<Move> _legal;
    // One ranked move list per depth of the search, reused from board to board.
    std::vector<std::vector<RankedMove>> _choices;
    std::size_t _statesSeen = 0;
    std::chrono::steady_clock::time_point _deadline;
};

}  // namespace Brewline::Solver
