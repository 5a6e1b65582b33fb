#pragma once

#include <cstddef>
#include <optional>

#include "game/sim/BoardReading.h"

namespace Brewline::Sim {

/// How the bot weighs its moves.
struct BotDef {
    /// Boxes of the queue, station first, whose kinds count as wanted soon.
    int lookAhead = 3;
    /// Holder slots kept free for the station box's kind: other cups are tapped only while more
    /// slots than this are free.
    int spareSlots = 1;
    /// Seconds left on a blocked bomb from which freeing it comes before any cup.
    int bombUrgency = 20;
    /// Taps free bombs and frees blocked ones; a bot that does not lets every bomb explode.
    bool playsBombs = true;
    /// Plans its moves with the solver's model of the board (see Planner), choosing by the
    /// weights above only where no plan is found. A bot that plans disarms every bomb it can.
    bool plans = true;
};

/// A player who taps only what the board shows: the free cups, the kinds of the locked cups
/// next to them (hidden ones excepted), the kinds the boxes ask for and the free holder slots.
///
/// The cups already in the row are first given to the boxes they will fill; a kind's rank is
/// then the place in the queue of the first box that still lacks it (0: the station box).
/// A free bomb is tapped before anything else (a tap on it takes no slot), the one with the
/// least time left first. While a tutorial hand is shown the bot taps the cup it points at, as
/// soon as that cup can move and a slot is free, and nothing else. Otherwise it taps, in this
/// order of preference:
/// 0. a cup that frees a blocked bomb with `bombUrgency` seconds or less left, the soonest bomb
///    first;
/// 1. a cup of rank 0, whatever the row holds;
/// and, only while more than `spareSlots` slots are free:
/// 2. a cup that frees a locked cup of rank 0 (digging for the station box);
/// 3. a cup of a rank below `lookAhead`;
/// 4. a cup that frees locked cups, those that free the lowest rank first (digging);
/// 5. the cup of the lowest rank (a hidden or unwanted cup last).
/// Within a step it prefers the lower rank, then the cup that frees more, then the earlier cup
/// of the reading. So the row takes cups no box wants soon only when nothing better opens the
/// board, and the last free slots wait for the station's kind.
class Bot {
public:
    explicit Bot(BotDef def = {}) : _def(def) {}

    /// The index in `reading.bombs` of the bomb to tap now, or nothing.
    [[nodiscard]] std::optional<std::size_t> ChooseBomb(const BoardReading& reading) const;
    /// The index in `reading.freeCups` of the cup to tap now, or nothing: wait.
    [[nodiscard]] std::optional<std::size_t> ChooseTap(const BoardReading& reading) const;

private:
    BotDef _def;
};

}  // namespace Brewline::Sim
