#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "game/sim/Player.h"

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace Brewline::Sim {

/// Whether the level under `level` stands still until the next tap: no cup walks to a slot or
/// to the box (or is being lifted in), and either every box has been called and filled, or the
/// box at the station has arrived, has room, and no cup of its kind waits in the row for the
/// next scan. A level whose row is counting down to its failure is at rest too: nothing a tap
/// does changes that.
[[nodiscard]] bool IsBoardAtRest(const Platform::SceneObject& level);

/// Plays `steps` one by one, each once the board is at rest, the way the solver plays
/// (src/game/solver): a path under the level's root (e.g. "Board/Cell 0 1/Cup") is tapped;
/// "BonusRow", "Rewind <path>" and "Picker <path>" use that booster through the level's
/// HelperController, as its HUD button does (the picker for nothing; the path names the cup the
/// solver expects it to lift). Throws std::runtime_error naming a step that names no object of
/// the level, or a booster on a level without a HelperController.
class SequencePlayer final : public Player {
public:
    explicit SequencePlayer(std::vector<std::string> steps) : _steps(std::move(steps)) {}

    [[nodiscard]] const Platform::SceneObject* NextTap(long frame, double seconds,
                                                       const Platform::SceneObject& level) override;

    /// Steps played so far.
    [[nodiscard]] std::size_t Tapped() const { return _next; }

private:
    /// Plays the step if it is a booster; false for a tap.
    [[nodiscard]] bool UseBooster(const std::string& step, const Platform::SceneObject& level);

    std::vector<std::string> _steps;
    std::size_t _next = 0;
};

}  // namespace Brewline::Sim
