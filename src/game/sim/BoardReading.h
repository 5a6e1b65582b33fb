#pragma once

#include <optional>
#include <vector>

#include "game/board/CoffeeType.h"
#include "platform/base/Ref.h"

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace Brewline {
class Bomb;
class BoxController;
class Coffee;
class TutorialController;
}  // namespace Brewline

namespace Brewline::Sim {

/// A cup that a tap would send to the holder row now (state CanMove).
struct FreeCup {
    /// The cup on the board; null in readings made up by hand.
    Coffee* cup = nullptr;
    /// Its kind; none while it is hidden under its cover.
    std::optional<CoffeeType> kind;
    /// Kinds of the locked cups right next to it (front, back, left, right), which its leaving
    /// frees; none for a hidden one.
    std::vector<std::optional<CoffeeType>> lockedNeighbours;
    /// Seconds left on the blocked bombs right next to it, which its leaving frees.
    std::vector<int> blockedBombs;
};

/// A bomb still counting: its number and whether it wears the outline of a free bomb.
struct SeenBomb {
    /// The bomb on the board; null in readings made up by hand.
    Bomb* bomb = nullptr;
    int secondsLeft = 0;
    /// A tap disarms it now.
    bool free = false;
};

/// A box of the queue that still lacks cups.
struct WantedBox {
    CoffeeType kind = CoffeeType::Coffee;
    /// Cups not yet sent towards it, 1 to 3.
    int missing = 0;
};

/// What a player sees of a level in play, and nothing more: the cups that can be tapped, the
/// holder row, the boxes on the conveyor, the bombs' countdowns and the tutorial's hand.
struct BoardReading {
    std::vector<FreeCup> freeCups;
    /// Unlocked holder slots that no cup has reserved.
    int freeSlots = 0;
    /// Kinds of the cups standing in, or walking to, holder slots (none for a hidden cup).
    std::vector<std::optional<CoffeeType>> rowCups;
    /// The boxes that still lack cups, in queue order: the one at (or moving up to) the
    /// station first.
    std::vector<WantedBox> queue;
    /// The bombs still counting, free or blocked.
    std::vector<SeenBomb> bombs;
    /// A tutorial hand is shown: a player taps what it points at and nothing else.
    bool handShown = false;
    /// The index in `freeCups` of the cup the shown hand points at; none while it cannot move.
    std::optional<std::size_t> pointedCup;
};

/// The pieces of one level that a reading looks at, found with one walk over the level: a level
/// keeps its cups, bombs, box line and tutorial for as long as it stands, so a player that looks
/// every frame follows them rather than searching the hierarchy again.
class BoardParts {
public:
    /// Finds the pieces of `level` (it holds the cups, a holder row and a box line), unless they
    /// are those of this same level already.
    void Follow(const Platform::SceneObject& level);
    /// The board as the pieces show it now. A level without holder row or box line reads as one
    /// with no slots or no boxes.
    [[nodiscard]] BoardReading Read() const;
    /// Whether the board stands still until the next tap (IsAtRest).
    [[nodiscard]] bool AtRest() const;

private:
    Platform::Ref<const Platform::SceneObject> _level;
    // Taken inactive ones included; a reading skips what is inactive at the time.
    std::vector<Coffee*> _cups;
    std::vector<Bomb*> _bombs;
    std::vector<BoxController*> _lines;
    std::vector<TutorialController*> _tutorials;
};

/// Whether a board of these cups and box lines stands still until the next tap (see
/// IsBoardAtRest).
[[nodiscard]] bool IsAtRest(const std::vector<Coffee*>& cups,
                            const std::vector<BoxController*>& lines);

/// Reads the level whose root is `level` once (see BoardParts).
[[nodiscard]] BoardReading ReadBoard(const Platform::SceneObject& level);

}  // namespace Brewline::Sim
