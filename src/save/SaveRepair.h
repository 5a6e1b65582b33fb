#pragma once

#include <string_view>
#include <vector>

#include "save/SaveData.h"

namespace Trellis {

/// Brings decoded records (whose types match their fields) to values the game can play: a
/// non-finite number takes its field's default, a number outside its field's SaveLimits the
/// nearest limit, an array whose default is not empty that default's length (cut, or padded
/// with the default's entries), and of two records of one field the later one stays. Each repair
/// is one warning naming `file` and the field. Returns whether anything changed.
bool RepairForPlay(std::vector<SaveData>& records, std::string_view file);

}  // namespace Trellis
