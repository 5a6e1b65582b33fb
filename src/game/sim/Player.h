#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/sim/BoardReading.h"
#include "game/sim/BoosterUse.h"
#include "game/sim/Bot.h"
#include "game/sim/Planner.h"

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace Brewline::Sim {

/// Whoever taps during a simulated level.
class Player {
public:
    virtual ~Player() = default;

    /// Asked before each frame of the level (`frame` counts from 0 at the level's start,
    /// `seconds` is game time since then): the object to tap now, or null.
    [[nodiscard]] virtual const Platform::SceneObject* NextTap(
        long frame, double seconds, const Platform::SceneObject& level) = 0;
    /// The boosters bought so far.
    [[nodiscard]] virtual BoosterCount BoostersUsed() const { return {}; }
};

/// The bot at a person's pace: it takes in a new board for `kFirstLook` seconds, then looks at
/// the board and taps at most once every `tapInterval` seconds of game time.
///
/// A bot that plans (BotDef::plans) moves only on a board at rest (IsBoardAtRest) and plays
/// what its Planner finds, boosters included when they are allowed, bought through the HUD;
/// while a tutorial hand is shown it taps the cup pointed at, and where the planner finds no
/// plan it chooses as the bot below. Once the planner has lost track of the board the bot
/// plays the rest of the level as the bot below.
///
/// Otherwise it chooses with Bot, a free bomb before any cup. After `kPatience` seconds without
/// a tap it gives up keeping slots spare, as a stuck player tries anything. With boosters
/// allowed it buys one, in place of a tap, whenever the holder row is full and about to fail
/// the level (see BoosterUse).
class BotPlayer final : public Player {
public:
    enum class Boosters : bool { Never, Allowed };

    /// A quick player's pause between two taps, in seconds.
    static constexpr double kDefaultTapInterval = 0.25;
    /// Seconds before the first tap: the cups pop in over the level's first 0.95 s and the
    /// first box reaches the station after 0.75 s.
    static constexpr double kFirstLook = 1.0;
    /// Seconds of waiting after which the spare slots are used too. Longer than anything the
    /// board does on its own (a full box leaving and the next one moving up take 1.55 s).
    static constexpr double kPatience = 5.0;

    explicit BotPlayer(BotDef def = {}, double tapInterval = kDefaultTapInterval,
                       Boosters boosters = Boosters::Never)
        : _bot(def),
          _impatient(Impatient(def)),
          _tapInterval(tapInterval),
          _usesBoosters(boosters == Boosters::Allowed),
          _plans(def.plans) {}

    [[nodiscard]] const Platform::SceneObject* NextTap(long frame, double seconds,
                                                       const Platform::SceneObject& level) override;
    [[nodiscard]] BoosterCount BoostersUsed() const override { return _boosters.Count(); }

private:
    static BotDef Impatient(BotDef def) {
        def.spareSlots = 0;
        return def;
    }
    [[nodiscard]] const Platform::SceneObject* Choose(double seconds,
                                                      const BoardReading& reading) const;
    [[nodiscard]] const Platform::SceneObject* PlannedMove(double seconds,
                                                           const Platform::SceneObject& level);
    void Tapped(double seconds);

    Bot _bot;
    Bot _impatient;
    double _tapInterval;
    bool _usesBoosters;
    bool _plans;
    BoosterUse _boosters;
    BoardParts _board;
    Planner _planner;
    double _nextTapAt = kFirstLook;
    double _lastTapAt = kFirstLook;
};

/// One tap of a script: at `frame` of the level, the object at `path` under the level's root
/// (e.g. "Board/Cell 0 1/Cup").
struct ScriptedTap {
    long frame = 0;
    std::string path;
};

/// Taps what a script says, when it says, whatever the board shows. A path that names no
/// object taps nothing.
class ScriptedPlayer final : public Player {
public:
    explicit ScriptedPlayer(std::vector<ScriptedTap> taps) : _taps(std::move(taps)) {}

    [[nodiscard]] const Platform::SceneObject* NextTap(long frame, double seconds,
                                                       const Platform::SceneObject& level) override;

private:
    std::vector<ScriptedTap> _taps;
};

/// Reads a script: one tap a line, "<frame> <path>" (the path may hold spaces); blank lines and
/// lines starting with '#' are skipped. Throws std::runtime_error naming the line of a tap
/// without a frame number or a path.
[[nodiscard]] std::vector<ScriptedTap> ParseScript(const std::string& text);

}  // namespace Brewline::Sim
