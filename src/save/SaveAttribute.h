#pragma once

#include <optional>

#include "save/SaveValue.h"

namespace Trellis {

/// Marks a static field as persisted. `DefaultValue` is what the field receives when there is no
/// save file; it is converted to the field's type (see ConvertTo), and a default that does not
/// convert gives the field its zero value.
/// The closed range of values a numeric field may load with.
struct SaveLimits {
    double Min;
    double Max;
};

struct SaveAttribute {
    SaveValue DefaultValue;
    /// The values the game can play, for a numeric field; a loaded value outside them is brought
    /// to the nearest one. None: every finite value of the type.
    std::optional<SaveLimits> Limits = std::nullopt;
    /// How much the field weighs when two saves are compared for the player's progress (see
    /// HoldsMoreProgress): rank 1 decides first, a tie there goes to rank 2, and so on; 0 for a
    /// field that measures no progress.
    int ProgressRank = 0;
};

/// Retires a persisted field: it is no longer written, defaulted or listed, but a value that an
/// older file holds for it is still assigned at load, once.
struct DeprecatedSaveAttribute {};

}  // namespace Trellis
