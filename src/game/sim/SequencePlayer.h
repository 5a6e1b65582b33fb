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

/// Taps the objects at `paths` under the level's root (e.g. "Board/Cell 0 1/Cup") one by one,
/// each once the board is at rest, the way the solver plays (src/game/solver). Throws
/// std::runtime_error naming a path that names no object of the level.
class SequencePlayer final : public Player {
public:
    explicit SequencePlayer(std::vector<std::string> paths) : _paths(std::move(paths)) {}

    [[nodiscard]] const Platform::SceneObject* NextTap(long frame, double seconds,
                                                       const Platform::SceneObject& level) override;

    /// Taps made so far.
    [[nodiscard]] std::size_t Tapped() const { return _next; }

private:
    std::vector<std::string> _paths;
    std::size_t _next = 0;
};

}  // namespace Brewline::Sim
