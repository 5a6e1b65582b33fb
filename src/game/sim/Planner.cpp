#include "game/sim/Planner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <iostream>

#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "game/boxline/BoxController.h"
#include "game/level/LevelController.h"
#include "game/solver/LevelAnalysis.h"
#include "game/solver/PuzzleReading.h"
#include "levels/LevelManager.h"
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

bool SameBoosters(const Solver::Boosters& a, const Solver::Boosters& b) {
    return a.bonusRow == b.bonusRow && a.rewinds == b.rewinds && a.pickers == b.pickers;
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
    } catch (const Solver::PuzzleError& e) {
        std::cerr << "DBG " << e.what() << "\n";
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
    _guess = 0;
    GuessHiddenKinds();
    _history.clear();
    _plan.clear();
    _nextInPlan = 0;
    _stuck = false;
    if (!Replay()) {
        _lost = true;
    }
}

// What the boxes ask for, less the kinds in sight, goes to the covered cups: in board order, the
// kinds of the earlier boxes first, for the first guess; shuffled for the others. Put right as
// each cup is revealed.
void Planner::GuessHiddenKinds() {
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
    if (_guess > 0) {
        std::mt19937 shuffle(static_cast<std::uint32_t>(_guess));
        std::shuffle(kinds.begin(), kinds.end(), shuffle);
    }
    std::size_t next = 0;
    for (std::size_t i = 0; i < _puzzle.cups.size() && next < kinds.size(); ++i) {
        if (_cups[i] && !_kindSeen[i]) {
            _puzzle.cups[i].kind = kinds[next++];
        }
    }
}

bool Planner::SeeReveals() {
    bool surprised = false;
    for (std::size_t i = 0; i < _puzzle.cups.size(); ++i) {
        const Coffee* cup = _cups[i];
        if (!cup || _kindSeen[i] || cup->isHidden) {
            continue;
        }
        _kindSeen[i] = true;
        surprised = surprised || _puzzle.cups[i].kind != cup->coffeeType;
        _puzzle.cups[i].kind = cup->coffeeType;
    }
    if (surprised) {
        GuessHiddenKinds();
    }
    return surprised;
}

// The moves made so far, played again on what the model knows now: a kind put right changes
// which boxes the cups already in the row went to.
bool Planner::Replay() {
    _slots = _puzzle.openSlots;
    _state = Solver::BoardModel(_puzzle, _slots).Start({.rewinds = kUncounted, .pickers = kUncounted});
    for (const Solver::Move& move : _history) {
        if (move.kind == Solver::MoveKind::BonusRow) {
            _slots += _puzzle.bonusSlots;
        } else if (Solver::BoardModel(_puzzle, _slots).Apply(_state, move) ==
                   Solver::MoveResult::Lost) {
            return false;
        }
    }
    return true;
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
            std::cerr << "DBG piece " << i << " " << _puzzle.cups[i].path << " game gone " << gone << " free " << free << " model gone " << _state.gone.Test(piece) << " free " << _state.free.Test(piece) << " stage " << (_cups[i] ? int(_cups[i]->coffeStage) : -1) << "\n";
            for (auto& m : _history) { std::cerr << " " << int(m.kind) << ":" << m.cup; } std::cerr << "\n";
            return false;
        }
    }
    if (_counter && _puzzle.CupCount() - _counter->coffeeCounter != _state.served) std::cerr << "DBG served " << _puzzle.CupCount() - _counter->coffeeCounter << " model " << int(_state.served) << "\n";
    return !_counter || _puzzle.CupCount() - _counter->coffeeCounter == _state.served;
}

bool Planner::PlanStillWins() const {
    Solver::State state = _state;
    int slots = _slots;
    for (std::size_t i = _nextInPlan; i < _plan.size(); ++i) {
        if (_plan[i].kind == Solver::MoveKind::BonusRow) {
            slots += _puzzle.bonusSlots;
            continue;
        }
        switch (Solver::BoardModel(_puzzle, slots).Apply(state, _plan[i])) {
            case Solver::MoveResult::Won:
                return true;
            case Solver::MoveResult::Lost:
                return false;
            case Solver::MoveResult::Settled:
                break;
        }
    }
    return false;
}

bool Planner::SearchWith(const Solver::Boosters& boosters, Solver::BlockedCups blocked) {
    Solver::State from = _state;
    std::cerr << "DBG  try guess " << _guess << " b" << boosters.bonusRow << " r" << boosters.rewinds << " p" << boosters.pickers << " " << int(blocked) << "\n";
    from.rewindsLeft = static_cast<std::uint8_t>(boosters.rewinds);
    from.pickersLeft = static_cast<std::uint8_t>(boosters.pickers);
    Solver::Solver solver(_puzzle, _slots, boosters, kBudget, blocked);
    const auto verdict = solver.SolveFrom(from);
    std::cerr << "DBG   -> " << int(verdict) << " states " << solver.StatesSeen() << "\n";
    if (verdict != Solver::Verdict::Winnable) {
        return false;
    }
    _plan = solver.Moves();
    if (boosters.bonusRow) {
        _plan.insert(_plan.begin(), Solver::Move{.kind = Solver::MoveKind::BonusRow, .cup = -1});
    }
    _nextInPlan = 0;
    return !_plan.empty();
}

// Taps alone first, one tap a cup if it can be done; then the cheapest boosters that the player
// can pay for. Each with every guess at the covered cups in turn, until one shows a way to win.
// The bonus row, once open, is in the slot count.
bool Planner::Search(const BoosterOffer& offer) {
    const bool bonusRowOpen = _slots > _puzzle.openSlots;
    std::vector<Solver::Boosters> tried;
    if (SearchEachGuess({}, Solver::BlockedCups::Skipped) ||
        SearchEachGuess({}, Solver::BlockedCups::Tapped)) {
        return true;
    }
    for (Solver::Boosters boosters : Solver::kBoosterLadder) {
        boosters.bonusRow = boosters.bonusRow && !bonusRowOpen;
        const bool triedAlready = std::any_of(tried.begin(), tried.end(), [&](const auto& other) {
            return SameBoosters(other, boosters);
        });
        if (!boosters.Any() || triedAlready || !offer.Pays(boosters)) {
            continue;
        }
        tried.push_back(boosters);
        if (SearchEachGuess(boosters, Solver::BlockedCups::Tapped)) {
            return true;
        }
    }
    return false;
}

// The moves made so far are played again on each guess: a covered cup that left the board
// unseen may have gone to another box under another guess.
bool Planner::SearchEachGuess(const Solver::Boosters& boosters, Solver::BlockedCups blocked) {
    for (int guess = 0; guess < kGuesses; ++guess) {
        _guess = guess;
        GuessHiddenKinds();
        if (Replay()) {
            CatchUpWithTheBombs();
            if (SearchWith(boosters, blocked)) {
                return true;
            }
        }
    }
    return false;
}

std::optional<Solver::Move> Planner::Next(const BoosterOffer& offer) {
    if (_lost) {
        return std::nullopt;
    }
    const bool surprised = SeeReveals();
    if (surprised && !Replay()) {
        _lost = true;
    }
    CatchUpWithTheBombs();
    if (!_lost && !MatchesTheBoard()) { std::cerr << "DBG mismatch after " << _history.size() << " " << _puzzle.name << "\n"; }
    _lost = _lost || !MatchesTheBoard();
    if (_lost) {
        return std::nullopt;
    }
    _stuck = _stuck && !surprised;
    if (Solver::BoardModel(_puzzle, _slots).IsWon(_state)) {
        return std::nullopt;  // the last cups are on their way to the box
    }
    if (_nextInPlan >= _plan.size() || !PlanStillWins()) {
        _plan.clear();
        if (_stuck) {
            return std::nullopt;
        }
        _stuck = !Search(offer);
        std::cerr << "DBG search at " << _history.size() << " stuck=" << _stuck << " plan=" << _plan.size() << " " << _puzzle.name << " served " << int(_state.served) << "/" << _puzzle.CupCount() << "\n";
        if (_stuck) {
            return std::nullopt;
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
    _history.push_back(move);
    if (move.kind == Solver::MoveKind::BonusRow) {
        _slots += _puzzle.bonusSlots;
    } else if (Solver::BoardModel(_puzzle, _slots).Apply(_state, move) ==
               Solver::MoveResult::Lost) {
        _lost = true;
    }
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
