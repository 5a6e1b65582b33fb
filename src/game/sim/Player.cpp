/*
 * Decides which scene object to tap next, either by judging the board or by replaying a script of
 * frames and paths. The judging player waits out the tap interval, brings its view of the level up
 * to date, then takes the planner's route or, when planning is off or cannot help, the bot's plain
 * choice. A null result means no tap on this call.
 */
#include "game/sim/Player.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "platform/scene/SceneObject.h"

namespace Brewline::Sim {

const Platform::SceneObject* BotPlayer::NextTap(long /*frame*/, double seconds,
                                                const Platform::SceneObject& level) {
    if (seconds < _nextTapAt) {
        return nullptr;
    }
    _board.Follow(level);
    if (_plans && _planner.Follow(level)) {
        return PlannedMove(seconds, level);
    }
    if (_usesBoosters && _boosters.PressIfFailing(level)) {
        _nextTapAt = seconds + _tapInterval;
        return nullptr;
    }
    const Platform::SceneObject* target = Choose(seconds, _board.Read());
    if (target) {
        Tapped(seconds);
    }
    return target;
}

// Only taps come through here: a booster press moves _nextTapAt alone, so the patience measured in
// Choose keeps running from the last tap.
void BotPlayer::Tapped(double seconds) {
    _nextTapAt = seconds + _tapInterval;
    _lastTapAt = seconds;
}

// The bot's own choice goes first while the model sees a way to win after it. A booster bought
// as a last resort is played on the model too (a check against the board tells whether it did
// what the model thinks); one the HUD refuses, or a tap the model has no piece for, leaves the
// model behind the game: the bot goes on without it.
const Platform::SceneObject* BotPlayer::PlannedMove(double seconds,
                                                    const Platform::SceneObject& level) {
    // The timer is left as it was, so the next call tries again at once.
    if (!_board.AtRest()) {
        return nullptr;
    }
    const BoardReading reading = _board.Read();
    const Platform::SceneObject* chosen = Choose(seconds, reading);
    std::optional<Solver::Move> move;
    if (const int piece = chosen ? _planner.PieceOf(*chosen) : -1; piece >= 0) {
        move = Solver::Move{.kind = Solver::MoveKind::Tap, .cup = piece};
    }
    // While the hand is shown the planner is not asked, and the bot's own choice stands.
    if (!reading.handShown) {
        move = _planner.Next(_usesBoosters ? BoosterUse::Offer(level) : BoosterOffer{}, move);
    }
    if (move && move->kind != Solver::MoveKind::Tap) {
        if (_boosters.Press(move->kind, level)) {
            _planner.Played(*move);
        } else {
            _planner.Abandon();
        }
        _nextTapAt = seconds + _tapInterval;
        return nullptr;
    }
    if (const auto pressed =
            !move && _usesBoosters ? _boosters.PressIfFailing(level) : std::nullopt) {
        _planner.Played({.kind = *pressed, .cup = -1});
        _nextTapAt = seconds + _tapInterval;
        return nullptr;
    }
    // When the planner returned no move, the bot's choice is still tapped, and the model is given
    // up below because that tap was not played on it.
    const Platform::SceneObject* target = move ? &_planner.ObjectOf(move->cup) : chosen;
    if (!target) {
        return nullptr;
    }
    if (move) {
        _planner.Played(*move);
    } else {
        _planner.Abandon();
    }
    Tapped(seconds);
    return target;
}

// Bombs come before cups, and once kPatience seconds have passed without a tap the impatient bot
// decides instead.
const Platform::SceneObject* BotPlayer::Choose(double seconds, const BoardReading& reading) const {
    const Bot& bot = seconds - _lastTapAt >= kPatience ? _impatient : _bot;
    if (const std::optional<std::size_t> bomb = bot.ChooseBomb(reading)) {
        return &reading.bombs[*bomb].bomb->Object();
    }
    const std::optional<std::size_t> cup = bot.ChooseTap(reading);
    return cup ? &reading.freeCups[*cup].cup->Object() : nullptr;
}

// The frame must match exactly, so a tap is skipped if its frame is never asked for, and of two
// taps on one frame only the first is played.
const Platform::SceneObject* ScriptedPlayer::NextTap(long frame, double /*seconds*/,
                                                     const Platform::SceneObject& level) {
    for (const ScriptedTap& tap : _taps) {
        if (tap.frame == frame) {
            return level.Find(tap.path);
        }
    }
    return nullptr;
}

std::vector<ScriptedTap> ParseScript(const std::string& text) {
    std::vector<ScriptedTap> taps;
    std::istringstream lines(text);
    std::string line;
    // Skipped lines are counted too, so the number in an error is the line's place in the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        ScriptedTap tap;
        const char* end = line.data() + line.size();
        const auto [stop, error] = std::from_chars(line.data() + start, end, tap.frame);
        const std::string rest(stop, end);
        const std::size_t pathStart = rest.find_first_not_of(" \t");
        // For "12 a/b" the rest is " a/b" and pathStart is 1; for "12a/b" it is 0, as no blank
        // parts frame from path, and the line is refused.
        if (error != std::errc{} || tap.frame < 0 || pathStart == std::string::npos ||
            pathStart == 0) {
            throw std::runtime_error("script line " + std::to_string(number) +
                                     ": expected \"<frame> <path>\", found \"" + line + "\"");
        }
        // Trimming "\r" keeps Windows line ends out of the path.
        tap.path = rest.substr(pathStart, rest.find_last_not_of(" \t\r") + 1 - pathStart);
        taps.push_back(std::move(tap));
    }
    return taps;
}

}  // namespace Brewline::Sim
