#include "game/sim/Planner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "game/boxline/BoxController.h"
#include "game/level/LevelController.h"
#include "game/solver/LevelAnalysis.h"
#include "game/solver/PuzzleReading.h"
#include "levels/LevelManager.h"
#include "platform/base/BackgroundTask.h"
#include "platform/scene/SceneObject.h"

namespace Brewline::Sim {
namespace {

// The model keeps the rewind's records only while rewinds are left: it plays the moves made
// with as many as it can count, and each search gets the number the HUD would sell.
constexpr int kUncounted = std::numeric_limits<std::uint8_t>::max();

std::size_t IndexOf(CoffeeType kind) {
    return static_cast<std::size_t>(kind);
}

bool OnTheBoard(const Coffee& cup) {
    return cup.coffeStage == CoffeeStates::Locked || cup.coffeStage == CoffeeStates::CanMove;
}

// The rewind's records go too: with no rewind left they change nothing, and boards that differ
// only in them are one.
Solver::State WithoutBoosters(Solver::State state) {
    state.rewindsLeft = 0;
    state.pickersLeft = 0;
    state.moved = {};
    state.relock = {};
    state.rewindable = -1;
    return state;
}

bool SameBoosters(const Solver::Boosters& a, const Solver::Boosters& b) {
    return a.bonusRow == b.bonusRow && a.rewinds == b.rewinds && a.pickers == b.pickers;
}

// The answers of `searches` (one at least), in their order, the searches run side by side. The
// first runs on this thread, which would only wait otherwise.
template <typename Answer>
std::vector<Answer> SideBySide(std::vector<std::function<Answer()>> searches) {
    std::vector<std::unique_ptr<Platform::BackgroundTask<Answer>>> others;
    for (std::size_t i = 1; i < searches.size(); ++i) {
        others.push_back(
            std::make_unique<Platform::BackgroundTask<Answer>>(std::move(searches[i])));
    }
    std::vector<Answer> answers;
    answers.push_back(searches.front()());
    for (const auto& other : others) {
        answers.push_back(other->Take());
    }
    return answers;
}

}  // namespace

bool Planner::Follow(const Platform::SceneObject& level) {
    if (_level.Get() == &level) {
        return !_lost;
    }
    _level = &level;
    _lost = false;
    try {
        Read(level);
    } catch (const Solver::PuzzleError&) {
        _lost = true;
    }
    return !_lost;
}

void Planner::Read(const Platform::SceneObject& level) {
    _puzzle = Solver::ReadPuzzle(level, Trellis::LevelManager::LevelIndex);
    _counter = level.GetComponent<LevelController>();
    _cups.clear();
    _bombs.clear();
    _kindSeen.clear();
    for (const Solver::PuzzleCup& piece : _puzzle.cups) {
        Platform::SceneObject* object = level.Find(piece.path);
        Coffee* cup = object ? object->GetComponent<Coffee>() : nullptr;
        Bomb* bomb = object ? object->GetComponent<Bomb>() : nullptr;
        if (!cup && !bomb) {
            throw Solver::PuzzleError(level.Name() + ": no piece at " + piece.path);
        }
        _cups.push_back(cup);
        _bombs.push_back(bomb);
        _kindSeen.push_back(!cup || !cup->isHidden);
    }
    MakeGuesses();
    _guess = 0;
    GuessHiddenKinds();
    _history.clear();
    _plan.clear();
    _nextInPlan = 0;
    _stuck = false;
    Replay();
}

// What the boxes ask for, less the kinds in sight, goes to the covered cups, one kind for each
// from the back of the board. The first guess is the gloomy one: the kinds of the earlier boxes go
// to the cups furthest back (revealed last, as a rule), so that a plan does not wait on a covered
// cup for a box soon due. The others shuffle, each unlike those before it: a guess tried twice
// leaves a way the covered cups may lie untried.
void Planner::MakeGuesses() {
    std::array<int, kCoffeeTypeCount> unseen{};
    for (const CoffeeType kind : _puzzle.boxes) {
        unseen[IndexOf(kind)] += BoxController::kCupsPerBox;
    }
    for (std::size_t i = 0; i < _puzzle.cups.size(); ++i) {
        if (_cups[i] && _kindSeen[i]) {
            --unseen[IndexOf(_puzzle.cups[i].kind)];
        }
    }
    std::vector<CoffeeType> kinds;
    for (const CoffeeType kind : _puzzle.boxes) {
        for (; unseen[IndexOf(kind)] > 0; --unseen[IndexOf(kind)]) {
            kinds.push_back(kind);
        }
    }
    _guesses.assign(1, kinds);
    _guessesLetGo.assign(1, false);
    _settled.clear();
    _foreseen.clear();
    _losing.clear();
    std::mt19937 shuffle(1);
    for (int tries = 0; tries < kShuffles && _guesses.size() < kGuesses; ++tries) {
        std::shuffle(kinds.begin(), kinds.end(), shuffle);
        if (std::find(_guesses.begin(), _guesses.end(), kinds) == _guesses.end()) {
            _guesses.push_back(kinds);
            _guessesLetGo.push_back(false);
        }
    }
}

void Planner::GuessHiddenKinds() {
    _model.model.reset();
    const std::vector<CoffeeType>& kinds = _guesses[static_cast<std::size_t>(_guess)];
    std::size_t next = 0;
    for (std::size_t i = _puzzle.cups.size(); i-- > 0 && next < kinds.size();) {
        if (_cups[i] && !_kindSeen[i]) {
            _puzzle.cups[i].kind = kinds[next++];
        }
    }
}

// The model keeps its own tables of the puzzle's kinds: it is made again only when they or the
// slots change, and not for each of the moves the planner plays on it (every guess it takes
// replays the level's moves).
const Solver::BoardModel& Planner::Model(int slots) const {
    std::optional<Solver::BoardModel>& kept = _model.model;
    if (!kept || kept->Slots() != slots) {
        kept.emplace(_puzzle, slots);
    }
    return *kept;
}

int Planner::GuessCount() const {
    return static_cast<int>(_guesses.size());
}

// A revealed cup rules out guesses: the model goes back to the gloomy one of those left.
bool Planner::SeeReveals() {
    bool revealed = false;
    for (std::size_t i = 0; i < _puzzle.cups.size(); ++i) {
        const Coffee* cup = _cups[i];
        if (!cup || _kindSeen[i] || cup->isHidden) {
            continue;
        }
        _kindSeen[i] = true;
        _puzzle.cups[i].kind = cup->coffeeType;
        revealed = true;
    }
    if (!revealed) {
        return false;
    }
    const std::vector<Solver::PuzzleCup> held = _puzzle.cups;
    MakeGuesses();
    _guess = 0;
    GuessHiddenKinds();
    return !std::equal(held.begin(), held.end(), _puzzle.cups.begin(),
                       [](const auto& a, const auto& b) { return a.kind == b.kind; });
}

// The moves made so far, played again on what the model knows now: a kind put right changes
// which boxes the cups already in the row went to.
void Planner::Replay() {
    _slots = _puzzle.openSlots;
    _state = Model(_slots).Start({.rewinds = kUncounted, .pickers = kUncounted});
    _boards.assign(1, _state);
    for (const Solver::Move& move : _history) {
        PlayOnTheModel(move);
    }
}

// A move that fills the row with cups the station does not take loses on the model, but not yet
// in the game: a booster bought in the fail countdown plays on.
void Planner::PlayOnTheModel(const Solver::Move& move) {
    if (move.kind == Solver::MoveKind::BonusRow) {
        _slots += _puzzle.bonusSlots;
        return;
    }
    (void)Model(_slots).Apply(_state, move);
    _boards.push_back(_state);
}

// Two cups with no way out free each other in turn, without end.
bool Planner::LeadsBack(const Solver::Move& move) const {
    Solver::State next = _state;
    (void)Model(_slots).Apply(next, move);
    return std::any_of(_boards.begin(), _boards.end(),
                       [&next](const Solver::State& met) { return met.SameAs(next); });
}

// A stuck player tries anything, but not what leads back to a board met before.
std::optional<Solver::Move> Planner::Untried(const std::optional<Solver::Move>& proposal) const {
    if (proposal && !LeadsBack(*proposal)) {
        return proposal;
    }
    std::vector<Solver::Move> moves;
    Model(_slots).LegalMoves(WithoutBoosters(_state), moves);
    const auto fresh = std::find_if(moves.begin(), moves.end(),
                                    [this](const Solver::Move& move) { return !LeadsBack(move); });
    return fresh == moves.end() ? std::nullopt : std::optional<Solver::Move>(*fresh);
}

// The model's clock counts the longest each move can take; a bot that waited longer finds the
// countdowns lower than the model thinks.
void Planner::CatchUpWithTheBombs() {
    for (std::size_t i = 0; i < _puzzle.cups.size(); ++i) {
        const Bomb* bomb = _bombs[i];
        if (bomb && !bomb->BombStopped()) {
            const int elapsed = (_puzzle.cups[i].bombSeconds - bomb->BombTimer()) * 10;
            _state.clock = static_cast<std::uint16_t>(std::max<int>(_state.clock, elapsed));
        }
    }
}

bool Planner::MatchesTheBoard() const {
    for (std::size_t i = 0; i < _puzzle.cups.size(); ++i) {
        const int piece = static_cast<int>(i);
        bool gone = false;
        bool free = false;
        if (const Bomb* bomb = _bombs[i]) {
            gone = bomb->BombStopped() && !bomb->HasExploded();
            free = bomb->CanBeDisarmed() && !bomb->BombStopped();
        } else {
            gone = !OnTheBoard(*_cups[i]);
            free = _cups[i]->coffeStage == CoffeeStates::CanMove;
        }
        if (gone != _state.gone.Test(piece) || (!gone && free != _state.free.Test(piece))) {
            return false;
        }
    }
    return !_counter || _puzzle.CupCount() - _counter->coffeeCounter == _state.served;
}

// On the model as it stands: the cups served once the rest of the plan is played, or by the
// move of it that loses.
int Planner::ServedByThePlan() const {
    Solver::State state = _state;
    int slots = _slots;
    for (std::size_t i = _nextInPlan; i < _plan.size(); ++i) {
        if (_plan[i].kind == Solver::MoveKind::BonusRow) {
            slots += _puzzle.bonusSlots;
        } else if (Model(slots).Apply(state, _plan[i]) != Solver::MoveResult::Settled) {
            break;
        }
    }
    return state.served;
}

bool Planner::PlanStillWins() const {
    return ServedByThePlan() == _puzzle.CupCount();
}

// The work reads only its own copies of the puzzle and the board, so that it can run on a thread
// of its own while the model takes the next guess.
std::function<Planner::Plan()> Planner::SearchWith(const Attempt& attempt) {
    Solver::State from = _state;
    from.rewindsLeft = static_cast<std::uint8_t>(attempt.boosters.rewinds);
    from.pickersLeft = static_cast<std::uint8_t>(attempt.boosters.pickers);
    return [puzzle = _puzzle, slots = _slots - attempt.spareSlots, attempt, from,
            losing = &LosingBoards(attempt)]() -> Plan {
        Solver::Solver solver(puzzle, slots, attempt.boosters, kBudget, attempt.blocked);
        solver.ShareLosingBoards(*losing);
        if (solver.SolveFrom(from) != Solver::Verdict::Winnable || solver.Moves().empty()) {
            return std::nullopt;
        }
        std::vector<Solver::Move> plan = solver.Moves();
        if (attempt.boosters.bonusRow) {
            plan.insert(plan.begin(), Solver::Move{.kind = Solver::MoveKind::BonusRow, .cup = -1});
        }
        return plan;
    };
}

Solver::StateSet& Planner::LosingBoards(const Attempt& attempt) {
    const Solver::Boosters& boosters = attempt.boosters;
    return _losing[{_guess, _slots - attempt.spareSlots, boosters.bonusRow, boosters.rewinds,
                    boosters.pickers, attempt.blocked}];
}

// Taps alone first: with a slot to spare for a surprise, then without, one tap a cup if it can
// be done; then the cheapest boosters that the player can pay for. Each with every guess at the
// covered cups. The bonus row, once open, is in the slot count.
bool Planner::Search(const BoosterOffer& offer) {
    for (const Attempt& tapsAlone :
         {Attempt{.boosters = {}, .blocked = Solver::BlockedCups::Skipped, .spareSlots = 1},
          Attempt{.boosters = {}, .blocked = Solver::BlockedCups::Skipped, .spareSlots = 0},
          Attempt{.boosters = {}, .blocked = Solver::BlockedCups::Tapped, .spareSlots = 0}}) {
        if (SearchEachGuess(tapsAlone)) {
            return true;
        }
    }
    const bool bonusRowOpen = _slots > _puzzle.openSlots;
    std::vector<Solver::Boosters> tried;
    for (Solver::Boosters boosters : Solver::kBoosterLadder) {
        boosters.bonusRow = boosters.bonusRow && !bonusRowOpen;
        const bool triedAlready = std::any_of(tried.begin(), tried.end(), [&](const auto& other) {
            return SameBoosters(other, boosters);
        });
        if (!boosters.Any() || triedAlready || !offer.Pays(boosters)) {
            continue;
        }
        tried.push_back(boosters);
        if (SearchEachGuess(
                {.boosters = boosters, .blocked = Solver::BlockedCups::Tapped, .spareSlots = 0})) {
            return true;
        }
    }
    return false;
}

// The moves made so far are played again on the guess: a covered cup that left the board unseen
// may have gone to another box under another guess.
void Planner::TakeGuess(int guess) {
    _guess = guess;
    GuessHiddenKinds();
    Replay();
    CatchUpWithTheBombs();
}

// Of the plans that win on some guess, the one that serves the most cups over all the guesses:
// the guess it was made for may well be wrong. Each guess is a puzzle of its own, searched on a
// thread of its own beside the others (a search that runs out of budget takes tens of
// milliseconds); the answers are read in guess order, as if searched one after the other.
bool Planner::SearchEachGuess(const Attempt& attempt) {
    struct Found {
        int guess = 0;
        std::vector<Solver::Move> plan;
        int served = 0;
    };
    std::vector<std::function<Plan()>> searches;
    for (int guess = 0; guess < GuessCount(); ++guess) {
        TakeGuess(guess);
        searches.push_back(SearchWith(attempt));
        ++_searches;
    }
    // A level with no covered cups has one guess and starts no thread.
    std::vector<Plan> plans = SideBySide(std::move(searches));
    std::vector<Found> found;
    for (int guess = 0; guess < GuessCount(); ++guess) {
        if (Plan& plan = plans[static_cast<std::size_t>(guess)]) {
            found.push_back({.guess = guess, .plan = std::move(*plan), .served = 0});
        }
    }
    if (found.empty()) {
        return false;
    }
    for (int guess = 0; found.size() > 1 && guess < GuessCount(); ++guess) {
        for (Found& each : found) {
            _plan = each.plan;
            _nextInPlan = 0;
            TakeGuess(guess);
            each.served += ServedByThePlan();
        }
    }
    const Found& best =
        *std::max_element(found.begin(), found.end(),
                          [](const Found& a, const Found& b) { return a.served < b.served; });
    TakeGuess(best.guess);
    _plan = best.plan;
    _nextInPlan = 0;
    return true;
}

Solver::Verdict Planner::TapsAlone(const Solver::State& state) {
    const Solver::State board = WithoutBoosters(state);
    if (const Settled* known = SettledAt(board)) {
        return known->verdict;
    }
    ++_searches;
    const auto foreseen = std::find_if(_foreseen.begin(), _foreseen.end(), [&](const auto& each) {
        return each.guess == _guess && each.slots == _slots && each.board.SameAs(board);
    });
    Answer answer =
        foreseen != _foreseen.end() ? std::move(foreseen->answer) : SearchTapsAloneFrom(board)();
    if (foreseen != _foreseen.end()) {
        _foreseen.erase(foreseen);
    }
    Remember(board, answer.verdict, std::move(answer.line));
    return answer.verdict;
}

std::function<Planner::Answer()> Planner::SearchTapsAloneFrom(const Solver::State& board) {
    return [puzzle = _puzzle, slots = _slots, board, losing = &LosingBoards({})]() -> Answer {
        Solver::Solver solver(puzzle, slots, {}, kBudget);
        solver.ShareLosingBoards(*losing);
        const Solver::Verdict verdict = solver.SolveFrom(board);
        return {.verdict = verdict, .line = solver.Moves()};
    };
}

Solver::Verdict Planner::TapsAloneAfter(const Solver::Move& move) {
    Solver::State next = WithoutBoosters(_state);
    switch (Model(_slots).Apply(next, move)) {
        case Solver::MoveResult::Won:
            return Solver::Verdict::Winnable;
        case Solver::MoveResult::Lost:
            return Solver::Verdict::Unwinnable;
        case Solver::MoveResult::Settled:
            break;
    }
    if (WinsOnTheLineFound(move, next)) {
        return Solver::Verdict::Winnable;
    }
    return TapsAlone(next);
}

const Planner::Settled* Planner::SettledAt(const Solver::State& board) const {
    const auto known = std::find_if(_settled.begin(), _settled.end(), [&](const Settled& each) {
        return each.guess == _guess && each.slots == _slots && each.board.SameAs(board);
    });
    return known == _settled.end() ? nullptr : &*known;
}

void Planner::Remember(const Solver::State& board, Solver::Verdict verdict,
                       std::vector<Solver::Move> line) {
    if (_settled.size() >= kSettledKept) {
        _settled.erase(_settled.begin());
    }
    _settled.push_back({.guess = _guess,
                        .slots = _slots,
                        .board = board,
                        .verdict = verdict,
                        .line = std::move(line)});
}

// Taps on cups far apart can be made in either order: a line that wins from the board now mostly
// still wins after `move` played first, with the tap it held on that cup left out.
bool Planner::WinsOnTheLineFound(const Solver::Move& move, const Solver::State& next) {
    std::optional<std::vector<Solver::Move>> rest = LineFoundAfter(move, next);
    if (rest) {
        Remember(next, Solver::Verdict::Winnable, std::move(*rest));
    }
    return rest.has_value();
}

std::optional<std::vector<Solver::Move>> Planner::LineFoundAfter(const Solver::Move& move,
                                                                 const Solver::State& next) const {
    const Settled* known = SettledAt(WithoutBoosters(_state));
    if (!known || known->verdict != Solver::Verdict::Winnable) {
        return std::nullopt;
    }
    std::vector<Solver::Move> rest = known->line;
    if (const auto same = std::find(rest.begin(), rest.end(), move); same != rest.end()) {
        rest.erase(same);
    }
    const Solver::BoardModel& model = Model(_slots);
    Solver::State state = next;
    for (const Solver::Move& each : rest) {
        switch (model.Apply(state, each)) {
            case Solver::MoveResult::Won:
                return rest;
            case Solver::MoveResult::Lost:
                return std::nullopt;
            case Solver::MoveResult::Settled:
                break;
        }
    }
    return std::nullopt;
}

// KeepsAWin looks at the guesses one after the other, and each it cannot settle from what it
// knows costs a search, up to the budget; once the gloomy guess is kept (most choices that lose
// lose there, and end the look), those of the other guesses are started here, side by side, in
// its stead. It may still stop before it reaches some of them: their answers are then left
// unused (and the boards they proved lost are kept, which only saves later searches work).
void Planner::SearchAheadOfKeepsAWin(const Solver::Move& move) {
    _foreseen.clear();
    std::vector<Foreseen> ahead;
    std::vector<std::function<Answer()>> searches;
    for (int guess = 1; guess < GuessCount(); ++guess) {
        if (_guessesLetGo[static_cast<std::size_t>(guess)]) {
            continue;
        }
        TakeGuess(guess);
        Solver::State next = WithoutBoosters(_state);
        if (Model(_slots).Apply(next, move) != Solver::MoveResult::Settled ||
            LineFoundAfter(move, next) || SettledAt(next)) {
            continue;
        }
        ahead.push_back({.guess = guess, .slots = _slots, .board = next, .answer = {}});
        searches.push_back(SearchTapsAloneFrom(next));
    }
    if (searches.size() < 2) {
        return;  // KeepsAWin makes a single search as well itself
    }
    std::vector<Answer> answers = SideBySide(std::move(searches));
    for (std::size_t i = 0; i < ahead.size(); ++i) {
        ahead[i].answer = std::move(answers[i]);
    }
    _foreseen = std::move(ahead);
}

// On the gloomy guess, and on no other guess shown lost by it that taps alone win now: a choice
// that keeps some guesses and loses others is a gamble on the covered cups that a plan may well
// do without. The gloomy guess alone is not enough: a cup sent to the row for nothing can take
// the slot that digging for a covered cup needs. A guess on which the search cannot tell is let
// go until a cup is revealed, as each costs a search to its budget.
bool Planner::KeepsAWin(const Solver::Move& move) {
    const int held = _guess;
    for (int guess = 0; guess < GuessCount(); ++guess) {
        const auto index = static_cast<std::size_t>(guess);
        if (guess == 1) {
            SearchAheadOfKeepsAWin(move);
        }
        if (_guessesLetGo[index]) {
            continue;
        }
        TakeGuess(guess);
        const Solver::Verdict after = TapsAloneAfter(move);
        if (after == Solver::Verdict::Winnable) {
            continue;
        }
        if (guess == 0 || (after == Solver::Verdict::Unwinnable &&
                           TapsAlone(_state) == Solver::Verdict::Winnable)) {
            TakeGuess(held);
            return false;
        }
        _guessesLetGo[index] = true;
    }
    TakeGuess(0);
    return true;
}

std::optional<Solver::Move> Planner::Next(const BoosterOffer& offer,
                                          const std::optional<Solver::Move>& proposal) {
    if (_lost) {
        return std::nullopt;
    }
    const bool surprised = SeeReveals();
    if (surprised) {
        Replay();
    }
    CatchUpWithTheBombs();
    _lost = _lost || !MatchesTheBoard();
    if (_lost) {
        return std::nullopt;
    }
    _stuck = _stuck && !surprised;
    if (Model(_slots).IsWon(_state)) {
        return std::nullopt;  // the last cups are on their way to the box
    }
    if (proposal && !LeadsBack(*proposal) && KeepsAWin(*proposal)) {
        return proposal;
    }
    if (_nextInPlan >= _plan.size() || !PlanStillWins()) {
        _plan.clear();
        if (_stuck) {
            return Untried(proposal);
        }
        _stuck = !Search(offer);
        if (_stuck) {
            return Untried(proposal);
        }
    }
    return _plan[_nextInPlan];
}

void Planner::Played(const Solver::Move& move) {
    if (_lost) {
        return;
    }
    if (_nextInPlan < _plan.size() && _plan[_nextInPlan] == move) {
        ++_nextInPlan;
    } else {
        _plan.clear();
        _nextInPlan = 0;
    }
    // A guess let go stays so while cups are tapped (a lost board stays lost); a booster may win
    // it back.
    if (move.kind != Solver::MoveKind::Tap) {
        std::fill(_guessesLetGo.begin(), _guessesLetGo.end(), false);
    }
    _history.push_back(move);
    PlayOnTheModel(move);
}

int Planner::PieceOf(const Platform::SceneObject& object) const {
    for (std::size_t i = 0; i < _puzzle.cups.size(); ++i) {
        if (&ObjectOf(static_cast<int>(i)) == &object) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const Platform::SceneObject& Planner::ObjectOf(int piece) const {
    const auto i = static_cast<std::size_t>(piece);
    return _cups[i] ? _cups[i]->Object() : _bombs[i]->Object();
}

}  // namespace Brewline::Sim
