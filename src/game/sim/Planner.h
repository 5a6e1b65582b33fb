#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "game/sim/BoosterUse.h"
#include "game/solver/BoardModel.h"
#include "game/solver/Puzzle.h"
#include "game/solver/Solver.h"
#include "platform/base/Ref.h"

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace Brewline {
class Bomb;
class Coffee;
class LevelController;
}  // namespace Brewline

namespace Brewline::Sim {

/// The bot's plan for one level, made with the solver's model of the board as a player sees it.
///
/// The board is read at the bot's first look, before any tap: the cells, which cups are locked,
/// the holder row and the box queue. A hidden cup's kind is not read: it is guessed from what the
/// boxes still ask for once the cups in sight are counted, and put right when the cup is
/// revealed. Every move played, planned or not, is played on the model too; at each decision the
/// model is checked against the board (the cups gone and free, the bombs disarmed, the cups
/// served) and the bombs' clock brought up to their countdowns. A plan is searched for when
/// there is none, or when what the model now knows makes the rest of it lose: taps alone first,
/// then the boosters the HUD sells (BoosterOffer), cheapest first. Searches are bounded by
/// kBudget, and after one that found nothing the planner waits until it learns something new.
class Planner {
public:
    /// Per search; a plan is looked for at a level's start and again only when the board
    /// surprises it, a few times a level.
    static constexpr Solver::Budget kBudget{.states = 30'000, .seconds = 5.0};
    /// Guesses at the covered cups' kinds tried before the planner gives up for the moment.
    static constexpr int kGuesses = 6;
    static constexpr int kProposalGuesses = 1;

    /// Reads the level whose root is `level`, unless it is the one followed already. Call at the
    /// first look, before any tap. False when the planner cannot help on this level: the
    /// solver does not know its pieces, or the model has lost track of the board.
    bool Follow(const Platform::SceneObject& level);
    /// The move to play now, on a board at rest: the next of the plan, searched for if need be.
    /// Nothing when no plan was found (the bot chooses itself, and tells Played) or the model
    /// has lost track (Follow says so from then on).
    [[nodiscard]] std::optional<Solver::Move> Next(const BoosterOffer& offer,
                                                   const std::optional<Solver::Move>& proposal);
    /// Plays on the model the move the bot has just made.
    void Played(const Solver::Move& move);
    /// The model no longer follows the game (a move it cannot play on it was made).
    void Abandon() { _lost = true; }

    /// The piece of the board behind `object` (a cup or a bomb), or -1.
    [[nodiscard]] int PieceOf(const Platform::SceneObject& object) const;
    /// The object to tap for piece `piece`.
    [[nodiscard]] const Platform::SceneObject& ObjectOf(int piece) const;

private:
    void Read(const Platform::SceneObject& level);
    void GuessHiddenKinds();
    [[nodiscard]] bool SeeReveals();
    [[nodiscard]] bool Replay();
    void CatchUpWithTheBombs();
    [[nodiscard]] bool MatchesTheBoard() const;
    [[nodiscard]] int ServedByThePlan() const;
    [[nodiscard]] bool PlanStillWins() const;
    [[nodiscard]] bool TakeGuess(int guess);
    /// Whether taps alone still win after `move` on some guess at the covered cups.
    [[nodiscard]] bool KeepsAWin(const Solver::Move& move);
    [[nodiscard]] bool Search(const BoosterOffer& offer);
    /// One search: its boosters, its taps, and slots it leaves unused.
    struct Attempt {
        Solver::Boosters boosters;
        Solver::BlockedCups blocked = Solver::BlockedCups::Tapped;
        int spareSlots = 0;
    };
    [[nodiscard]] bool SearchEachGuess(const Attempt& attempt);
    [[nodiscard]] bool SearchWith(const Attempt& attempt);

    Platform::Ref<const Platform::SceneObject> _level;
    const LevelController* _counter = nullptr;
    Solver::Puzzle _puzzle;
    /// Parallel to the puzzle's pieces: the cup or the bomb on the board.
    std::vector<Coffee*> _cups;
    std::vector<Bomb*> _bombs;
    /// The kind of the cup has been seen (it was never hidden, or has been revealed).
    std::vector<bool> _kindSeen;
    /// Which guess at the covered cups the model holds (0: the first; see GuessHiddenKinds).
    int _guess = 0;
    std::vector<Solver::Move> _history;
    Solver::State _state;
    int _slots = 0;
    std::vector<Solver::Move> _plan;
    std::size_t _nextInPlan = 0;
    /// A search found nothing, and nothing new has been learnt since.
    bool _stuck = false;
    bool _lost = true;
};

}  // namespace Brewline::Sim
