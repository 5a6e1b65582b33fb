#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "game/sim/BoardReading.h"
#include "game/sim/BoosterUse.h"
#include "game/solver/BoardModel.h"
#include "game/solver/Puzzle.h"
#include "game/solver/Solver.h"
#include "game/solver/StateSet.h"

namespace Brewline {
class LevelController;
}  // namespace Brewline

namespace Brewline::Sim {

/// The bot's plan for one level, made with the solver's model of the board as a player sees it.
///
/// The board is read at the bot's first look, before any tap: the cells, which cups are locked,
/// the holder row and the box queue. A covered cup's kind is not read: it is guessed from what
/// the boxes ask for less the kinds in sight, and put right when the cup is revealed. Every move
/// played is played on the model too; at each decision the model is checked against the board
/// (the cups gone and free, the bombs disarmed, the cups served) and the bombs' clock brought up
/// to their countdowns.
///
/// The bot's own choice is played while taps alone still win after it on the gloomy guess (see
/// MakeGuesses), it loses none of the other guesses on which they win now, and it leads to no board
/// met before. Otherwise the planner follows its plan, searched for when there is none or when what
/// it now knows makes the rest lose: over several guesses, keeping the plan that serves the most
/// cups over all of them; taps alone first, with a slot spared when that still wins, then the
/// boosters the HUD sells (BoosterOffer), cheapest first. Searches are bounded by kBudget; after
/// none found a plan, until a cup is revealed, the bot's own choice is played, or any move that
/// leads to no board met before. The guesses of one such search run side by side, a worker thread
/// each, and so do the searches of taps alone on the guesses after the bot's choice; their answers
/// are taken in guess order, so the plan is the one a search of each in turn would choose. The
/// searches of one guess share the boards they prove lost, until a cup is revealed.
class Planner {
public:
    /// Per search: a winnable board is mostly won in a few hundred boards, and a plan is looked
    /// for only where the bot's choice fails, a few times a level.
    static constexpr Solver::Budget kBudget{.states = 30'000, .seconds = 5.0};
    /// Guesses at the covered cups' kinds a search tries, all unlike: fewer when the covered
    /// cups can lie in fewer ways.
    static constexpr std::size_t kGuesses = 6;
    /// Shuffles of the covered cups' kinds tried to find the guesses.
    static constexpr int kShuffles = 8 * static_cast<int>(kGuesses);
    /// Verdicts of taps alone kept: those of the last two steps, after the bot's choice and
    /// before it, on each guess.
    static constexpr std::size_t kSettledKept = 4 * kGuesses;

    /// Reads the level whose root is `level`, unless it is the one followed already. Call at the
    /// first look, before any tap. False when the planner cannot help on this level: the
    /// solver does not know its pieces, or the model has lost track of the board.
    bool Follow(const Platform::SceneObject& level);
    /// The move to play now, on a board at rest: `proposal` (the bot's own choice) or the next of
    /// the plan. Nothing when the last cups are on their way, when there is neither, or when the
    /// model has lost track (Follow says so from then on).
    [[nodiscard]] std::optional<Solver::Move> Next(const BoosterOffer& offer,
                                                   const std::optional<Solver::Move>& proposal);
    /// Plays on the model the move the bot has just made.
    void Played(const Solver::Move& move);
    /// The model no longer follows the game (a move it cannot play on it was made).
    void Abandon() { _lost = true; }
    /// Searches of the solver run so far, over every level followed.
    [[nodiscard]] int Searches() const { return _searches; }

    /// The piece of the board behind `object` (a cup or a bomb), or -1.
    [[nodiscard]] int PieceOf(const Platform::SceneObject& object) const;
    /// The object to tap for piece `piece`.
    [[nodiscard]] const Platform::SceneObject& ObjectOf(int piece) const;

private:
    void Read(const Platform::SceneObject& level);
    /// The rules of the puzzle with the kinds the model holds now, and `slots` open.
    [[nodiscard]] const Solver::BoardModel& Model(int slots) const;
    void MakeGuesses();
    void GuessHiddenKinds();
    [[nodiscard]] int GuessCount() const;
    [[nodiscard]] bool SeeReveals();
    void Replay();
    void PlayOnTheModel(const Solver::Move& move);
    [[nodiscard]] bool LeadsBack(const Solver::Move& move) const;
    [[nodiscard]] std::optional<Solver::Move> Untried(
        const std::optional<Solver::Move>& proposal) const;
    void CatchUpWithTheBombs();
    [[nodiscard]] bool MatchesTheBoard() const;
    [[nodiscard]] int ServedByThePlan() const;
    [[nodiscard]] bool PlanStillWins() const;
    void TakeGuess(int guess);
    /// Whether taps alone win from `state` (boosters left aside), on the guess the model holds.
    [[nodiscard]] Solver::Verdict TapsAlone(const Solver::State& state);
    /// A search of taps alone: its verdict, and on a win the line that wins.
    struct Answer {
        Solver::Verdict verdict = Solver::Verdict::Unknown;
        std::vector<Solver::Move> line;
    };
    /// The search of taps alone from `board` on the guess the model holds, as work that may run
    /// on any thread.
    [[nodiscard]] std::function<Answer()> SearchTapsAloneFrom(const Solver::State& board);
    [[nodiscard]] Solver::Verdict TapsAloneAfter(const Solver::Move& move);
    /// What taps alone were found to do from a board on one guess, with the line that wins.
    struct Settled {
        int guess = 0;
        int slots = 0;
        Solver::State board;
        Solver::Verdict verdict = Solver::Verdict::Unknown;
        std::vector<Solver::Move> line;
    };
    [[nodiscard]] const Settled* SettledAt(const Solver::State& board) const;
    void Remember(const Solver::State& board, Solver::Verdict verdict,
                  std::vector<Solver::Move> line);
    [[nodiscard]] bool WinsOnTheLineFound(const Solver::Move& move, const Solver::State& next);
    /// The line found from the board now with `move` left out, when it wins after `move`.
    [[nodiscard]] std::optional<std::vector<Solver::Move>> LineFoundAfter(
        const Solver::Move& move, const Solver::State& next) const;
    /// Starts the searches KeepsAWin(move) is to make after `move` on the guesses past the
    /// gloomy one, side by side, when there are several: those of the guesses it looks at where
    /// neither the move's end, the line found nor a verdict kept tells. KeepsAWin then takes
    /// their answers in its turn.
    void SearchAheadOfKeepsAWin(const Solver::Move& move);
    /// Whether taps alone still win after `move` on the gloomy guess, and `move` is shown to lose
    /// no other guess on which they win now; the model then holds the gloomy guess.
    [[nodiscard]] bool KeepsAWin(const Solver::Move& move);
    [[nodiscard]] bool Search(const BoosterOffer& offer);
    /// One search: its boosters, its taps, and slots it leaves unused.
    struct Attempt {
        Solver::Boosters boosters;
        Solver::BlockedCups blocked = Solver::BlockedCups::Tapped;
        int spareSlots = 0;
    };
    [[nodiscard]] bool SearchEachGuess(const Attempt& attempt);
    /// A winning line from the board on the guess the model holds, if the search finds one.
    using Plan = std::optional<std::vector<Solver::Move>>;
    /// The search of `attempt` on the guess the model holds, as work that may run on any thread.
    [[nodiscard]] std::function<Plan()> SearchWith(const Attempt& attempt);
    /// The boards shown to lose by the searches of `attempt` on the guess the model holds
    /// (Solver::ShareLosingBoards): a search after a tap mostly meets boards that the search
    /// before it proved lost.
    [[nodiscard]] Solver::StateSet& LosingBoards(const Attempt& attempt);

    Platform::Ref<const Platform::SceneObject> _level;
    const LevelController* _counter = nullptr;
    Solver::Puzzle _puzzle;
    /// Model's last answer; forgotten whenever the puzzle's kinds change, and by a copy of the
    /// planner, as it points into the puzzle of the planner that made it.
    class ModelKept {
    public:
        ModelKept() = default;
        ModelKept(const ModelKept& /*other*/) {}
        ModelKept& operator=(const ModelKept& /*other*/) {
            model.reset();
            return *this;
        }
        ~ModelKept() = default;
        std::optional<Solver::BoardModel> model;
    };
    mutable ModelKept _model;
    /// Parallel to the puzzle's pieces: the cup or the bomb on the board.
    std::vector<Coffee*> _cups;
    std::vector<Bomb*> _bombs;
    /// The kind of the cup has been seen (it was never hidden, or has been revealed).
    std::vector<bool> _kindSeen;
    /// The guesses at the covered cups' kinds, one kind for each from the back of the board (see
    /// MakeGuesses).
    std::vector<std::vector<CoffeeType>> _guesses;
    /// Parallel to `_guesses`: no move is held to it until a cup is revealed, as taps alone were
    /// shown to lose on it or the search could not tell.
    std::vector<bool> _guessesLetGo;
    /// Which of `_guesses` the model holds (0: the gloomy one).
    int _guess = 0;
    /// The latest verdicts of taps alone on `_guesses`, the oldest first: the line that won a
    /// step before mostly still wins after the bot's next choice, and a board is asked about
    /// again when a guess turns out lost after it.
    std::vector<Settled> _settled;
    /// Searches of taps alone made ahead of their turn (SearchAheadOfKeepsAWin), each taken
    /// by TapsAlone when it comes to that board on that guess.
    struct Foreseen {
        int guess = 0;
        int slots = 0;
        Solver::State board;
        Answer answer;
    };
    std::vector<Foreseen> _foreseen;
    /// LosingBoards, by guess, slots searched with, boosters and BlockedCups; forgotten when the
    /// guesses change. A node map: the searches of one SearchEachGuess hold their sets while
    /// others are added.
    std::map<std::tuple<int, int, bool, int, int, Solver::BlockedCups>, Solver::StateSet> _losing;
    std::vector<Solver::Move> _history;
    Solver::State _state;
    /// The boards the moves so far have left, the start's first.
    std::vector<Solver::State> _boards;
    int _slots = 0;
    std::vector<Solver::Move> _plan;
    std::size_t _nextInPlan = 0;
    /// A search found nothing, and nothing new has been learnt since.
    bool _stuck = false;
    bool _lost = true;
    int _searches = 0;
};

}  // namespace Brewline::Sim
