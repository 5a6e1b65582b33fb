#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/sim/GameSession.h"

namespace Brewline::Sim {

/// "[########------------]  2/5  Start 3": `done` of `total` levels played, then what is being
/// played now. `done` is clamped to 0..total.
[[nodiscard]] std::string ProgressBar(int done, int total, std::string_view label);

/// The results as a table, one row per level (level, template, result, taps, bombs disarmed,
/// bombs exploded, boosters bought, simulated seconds, wall seconds), then a total row with the
/// levels completed and the simulated seconds per wall second. Boosters read "-" for none, else
/// e.g. "R1 P2" (R rewinds, B bonus rows, P pickers).
[[nodiscard]] std::string ResultTable(const std::vector<LevelResult>& results);

/// Simulated seconds per wall second over all results; 0 when no wall time was measured.
[[nodiscard]] double SimulatedSpeed(const std::vector<LevelResult>& results);

}  // namespace Brewline::Sim
