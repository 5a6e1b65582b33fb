#pragma once

#include "save/SaveValue.h"

namespace Trellis {

/// Marks a static field as persisted. `DefaultValue` is what the field receives when there is no
/// save file; it is converted to the field's type (see ConvertTo), and a default that does not
/// convert gives the field its zero value.
struct SaveAttribute {
    SaveValue DefaultValue;
};

/// Retires a persisted field: it is no longer written, defaulted or listed, but a value that an
/// older file holds for it is still assigned at load, once.
struct DeprecatedSaveAttribute {};

}  // namespace Trellis
