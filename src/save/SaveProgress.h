#pragma once

#include <span>

#include "save/SaveData.h"

namespace Trellis {

/// Whether the records of `candidate` hold more of the player's progress than those of
/// `current`, by the fields' ProgressRank: the sum of the fields of the lowest rank decides, a
/// tie passes to the next rank, and a tie in every rank is no. A number counts its value (a
/// non-finite one as 0), an array its non-zero entries; of two records of one field the later
/// counts, as it does at load.
[[nodiscard]] bool HoldsMoreProgress(std::span<const SaveData> candidate,
                                     std::span<const SaveData> current);

}  // namespace Trellis
